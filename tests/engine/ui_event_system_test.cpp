// Buttons through the UiEventSystem: click on release over the same button, capture from the
// game's input, topmost element by drawing order, inactive and blocked buttons, template clones.
#include "engine/ui_event_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/ref_remapper.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "support/make_sprite.h"

namespace snackboard {
namespace {

using snackboard::testing::MakeSprite;

// The reference camera at the origin: 100 px per unit, screen centre (540, 960).
Vec2 ToScreen(Vec2 world) { return {540 + world.x * 100, 960 - world.y * 100}; }

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        world.CreateObject("Main Camera")->AddComponent<Camera>();
        events = world.CreateObject("EventSystem")->AddComponent<UiEventSystem>();
    }

    Button* MakeButton(const std::string& name, Vec2 at, int* clicks, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->SetPosition(Vec3(at));
        RectTransform::Of(*o).SetSize({2, 1});
        auto* button = o->AddComponent<Button>();
        if (clicks) button->AddListener([clicks] { ++*clicks; });
        return button;
    }

    // One frame with these pointer events, then reports what the game saw of the press.
    bool Press(Vec2 at) {
        world.input.QueueDown(ToScreen(at));
        world.StepFrames(1);
        return world.input.GetMouseButtonDown();
    }
    void Release(Vec2 at) {
        world.input.QueueMove(ToScreen(at));
        world.input.QueueUp(ToScreen(at));
        world.StepFrames(1);
    }
    void Tap(Vec2 at) {
        Press(at);
        Release(at);
    }

    World world;
    UiEventSystem* events = nullptr;
};

TEST_F(UiFixture, ClickWhenPressAndReleaseLandOnTheSameButton) {
    int clicks = 0;
    int other = 0;
    MakeButton("buy", {1, 1}, &clicks);
    MakeButton("settings", {-3, 1}, &other);

    EXPECT_FALSE(Press({1.5f, 1.2f}));  // hidden from the game
    EXPECT_TRUE(world.input.RawDown());
    EXPECT_EQ(clicks, 0);   // nothing until release
    Release({0.2f, 0.6f});  // moved, but still on the button
    EXPECT_EQ(clicks, 1);

    Press({1, 1});
    Release({-3, 1});  // released on another button
    Press({1, 1});
    Release({1, 3});  // released on nothing
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 0);

    EXPECT_TRUE(Press({1, 3}));  // off every button the game sees the press
    Release({1, 1});             // and a release onto a button is no click
    EXPECT_EQ(clicks, 1);

    world.input.QueueDown(ToScreen({1, 1}));  // a tap within one frame
    world.input.QueueUp(ToScreen({1, 1}));
    world.StepFrames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, NotInteractableOrInactiveButtonsTakeNoPress) {
    int clicks = 0;
    Button* button = MakeButton("buy", {0, 0}, &clicks);

    button->interactable = false;
    EXPECT_TRUE(Press({0, 0}));  // the game gets it
    Release({0, 0});
    EXPECT_EQ(clicks, 0);

    button->interactable = true;
    Press({0, 0});
    button->interactable = false;  // closed while held
    Release({0, 0});
    EXPECT_EQ(clicks, 0);
    button->interactable = true;

    GameObject* panel = world.CreateObject("panel");
    int covered = 0;
    Button* over = MakeButton("over", {0, 0}, &covered, panel);
    panel->SetActive(false);  // an inactive parent hides its button
    Tap({0, 0});
    over->Owner()->SetActive(false);
    panel->SetActive(true);
    Tap({0, 0});
    over->SetEnabled(false);
    over->Owner()->SetActive(true);
    Tap({0, 0});
    EXPECT_EQ(covered, 0);
    EXPECT_EQ(clicks, 3);

    world.Destroy(button->Owner());
    EXPECT_TRUE(Press({0, 0}));
    Release({0, 0});
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiFixture, TopmostElementTakesThePress) {
    int low = 0, high = 0, later = 0, blocked = 0;
    Button* first = MakeButton("first", {0, 0}, &low);
    first->Owner()->SetSortingOrder(5);
    MakeButton("second", {0, 0}, &high);  // later in the tree but a lower order
    Tap({0, 0});
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 0);

    MakeButton("third", {0, 0}, &later)->Owner()->SetSortingOrder(5);  // same order, later: on top
    Tap({0, 0});
    EXPECT_EQ(later, 1);

    // An image on top blocks the buttons below unless it lets presses through.
    GameObject* cover = world.CreateObject("cover");
    cover->SetSortingOrder(9);
    RectTransform::Of(*cover).SetSize({10, 10});
    auto* coverImage = cover->AddComponent<Image>();
    EXPECT_TRUE(Press({0, 0}));
    Release({0, 0});
    EXPECT_EQ(later, 1);
    coverImage->raycastTarget = false;
    Tap({0, 0});
    EXPECT_EQ(later, 2);

    // A button's own picture and its icon child count as the button.
    Button* close = MakeButton("close", {0, 0}, &blocked);
    close->Owner()->SetSortingOrder(10);
    close->Owner()->AddComponent<Image>();
    GameObject* icon = world.CreateObject("icon", close->Owner());
    RectTransform::Of(*icon).SetSize({0.5f, 0.5f});
    icon->AddComponent<Image>();
    Tap({0, 0});
    EXPECT_EQ(blocked, 1);
    EXPECT_EQ(events->ButtonAt({0, 0}), close);
    EXPECT_EQ(events->ButtonAt({0.9f, 0}), close);
    EXPECT_EQ(events->ButtonAt({4, 0}), nullptr);
}

// What the press lands on, found the plain way: a walk of the whole scene in drawing order.
struct WalkHit {
    const Component* element = nullptr;
    int order = 0;
};
void Walk(const GameObject& o, Vec2 point, WalkHit& top) {
    if (!o.IsAlive() || !o.ActiveSelf()) return;
    const int order = o.EffectiveSortingOrder();
    for (const auto& c : o.Components()) {
        bool hit = false;
        if (!c->IsActiveAndEnabled()) continue;
        if (const auto* button = dynamic_cast<const Button*>(c.get())) hit = button->HitTest(point);
        if (const auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget) {
            const auto* rect = o.GetComponent<RectTransform>();
            hit = rect && rect->ContainsWorldPoint(point);
        }
        if (hit && (!top.element || order >= top.order)) top = {c.get(), order};
    }
    for (const auto& child : o.Children()) Walk(*child, point, top);
}
Button* WalkButtonAt(const World& world, Vec2 point) {
    WalkHit top;
    for (const auto& root : world.Roots()) Walk(*root, point, top);
    if (!top.element) return nullptr;
    for (const GameObject* o = top.element->Owner(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (auto* button = dynamic_cast<Button*>(c.get()); button && button->IsActiveAndEnabled()) {
                return button->interactable ? button : nullptr;
            }
        }
    }
    return nullptr;
}

// The event system looks only at the world's buttons and pictures; it must pick what the walk of
// the whole scene picks through random trees, orders, moves between parents and destruction.
TEST_F(UiFixture, PicksWhatAWalkOfTheWholeSceneWouldPick) {
    std::mt19937 random(3);
    std::vector<GameObject*> objects;
    for (int step = 0; step < 300; ++step) {
        const int kind = static_cast<int>(random() % 8);
        GameObject* some = objects.empty() ? nullptr : objects[random() % objects.size()];
        if (kind <= 2 || !some) {
            GameObject* o = world.CreateObject("o", random() % 3 == 0 ? nullptr : some);
            o->SetLocalPosition(
                {static_cast<float>(random() % 5) * 0.5f - 1, static_cast<float>(random() % 5) * 0.5f - 1, 0});
            RectTransform::Of(*o).SetSize({1.0f + random() % 3, 1.0f + random() % 3});
            if (random() % 2) o->AddComponent<Image>()->raycastTarget = random() % 4 != 0;
            if (random() % 2) o->AddComponent<Button>()->interactable = random() % 5 != 0;
            if (random() % 3 == 0) o->SetSortingOrder(static_cast<int>(random() % 4));
            objects.push_back(o);
        } else if (kind == 3) {
            some->SetActive(!some->ActiveSelf());
        } else if (kind == 4) {
            GameObject* to = objects[random() % objects.size()];
            bool cycle = false;
            for (GameObject* p = to; p; p = p->Parent()) cycle = cycle || p == some;
            if (!cycle) some->SetParent(random() % 4 == 0 ? nullptr : to);
        } else if (kind == 5) {
            some->SetAsLastSibling();
        } else if (kind == 6) {
            for (const auto& c : some->Components()) c->SetEnabled(random() % 3 != 0);
        } else if (objects.size() > 8) {
            world.Destroy(some);
            std::erase_if(objects, [](GameObject* o) { return !o->IsAlive(); });
        }
        world.StepFrames(1);
        for (float x = -1.5f; x <= 1.5f; x += 0.5f) {
            for (float y = -1.5f; y <= 1.5f; y += 0.5f) {
                ASSERT_EQ(events->ButtonAt({x, y}), WalkButtonAt(world, {x, y})) << "step " << step;
            }
        }
    }
}

TEST_F(UiFixture, DestroyedEventSystemLetsPressesReachTheGame) {
    int clicks = 0;
    MakeButton("buy", {0, 0}, &clicks);
    world.Destroy(events->Owner());
    world.StepFrames(1);
    EXPECT_TRUE(Press({0, 0}));
    Release({0, 0});
    EXPECT_EQ(clicks, 0);
}

// A slot template: a button with an icon child, and the controller that holds both.
struct Slot : Behaviour<Slot> {
    Ref<Image> icon;
    Ref<Button> button;
    int clicks = 0;
    void Awake() override {
        // Per instance, so the handler captures this clone, not the template.
        if (button) button->AddListener([this] { ++clicks; });
    }
    void VisitRefs(RefRemapper& remap) override { remap(icon)(button); }
};

TEST_F(UiFixture, CloneOfATemplateKeepsItsImageAndButtonInsideTheClone) {
    Sprite picture = MakeSprite("food0_1", 160, 160);
    auto shared = std::make_shared<int>(0);
    GameObject* prefab = world.CreateTemplate("Prefabs/RequestItem");
    RectTransform::Of(*prefab).SetSize({2, 1});
    auto* prefabButton = prefab->AddComponent<Button>();
    prefabButton->AddListener([shared] { ++*shared; });  // captures nothing of the template
    GameObject* iconObject = world.CreateObject("foodImg", prefab);
    auto* prefabIcon = iconObject->AddComponent<Image>();
    prefabIcon->SetSprite(&picture);
    prefabIcon->SetNativeSize();
    auto* slot = prefab->AddComponent<Slot>();
    slot->icon = prefabIcon;
    slot->button = prefabButton;
    EXPECT_EQ(events->ButtonAt({0, 0}), nullptr);  // templates are not in the scene

    GameObject* a = world.Instantiate(*prefab);
    a->SetPosition({-3, 0});
    GameObject* b = world.Instantiate(*prefab);
    b->SetPosition({3, 0});
    auto* slotA = a->GetComponent<Slot>();
    ASSERT_NE(slotA, nullptr);
    EXPECT_EQ(slotA->button.Get(), a->GetComponent<Button>());
    EXPECT_EQ(slotA->icon.Get(), a->Find("foodImg")->GetComponent<Image>());
    EXPECT_EQ(slotA->icon->GetSprite(), &picture);
    EXPECT_NEAR(a->Find("foodImg")->GetComponent<RectTransform>()->Width(), 1.6f, 1e-6f);
    EXPECT_EQ(slotA->button->ListenerCount(), 2u);  // the template's plus its own

    Tap({-3, 0});
    EXPECT_EQ(slotA->clicks, 1);
    EXPECT_EQ(b->GetComponent<Slot>()->clicks, 0);
    EXPECT_EQ(slot->clicks, 0);
    EXPECT_EQ(*shared, 1);
    EXPECT_EQ(prefabButton->ListenerCount(), 1u);
}

}  // namespace
}  // namespace snackboard
