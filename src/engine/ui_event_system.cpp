// Pointer routing to buttons: topmost raycast element, bubbling to its button, click on release.
#include "engine/ui_event_system.h"

#include <vector>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/ref_remapper.h"
#include "engine/world.h"

namespace snackboard {

namespace {

// Most candidates are layout images that take no raycast: they are turned away on their own flag,
// before their object is looked at.
bool IsRaycastHit(const Component& c, Vec2 point) {
    switch (c.GetRaycastKind()) {
        case Component::RaycastKind::Button:
            return c.IsActiveAndEnabled() && static_cast<const Button&>(c).HitTest(point);
        case Component::RaycastKind::Image: {
            if (!static_cast<const Image&>(c).raycastTarget || !c.IsActiveAndEnabled()) return false;
            const auto* rect = c.Owner()->GetComponent<RectTransform>();
            return rect && rect->ContainsWorldPoint(point);
        }
        case Component::RaycastKind::None: break;
    }
    return false;
}

size_t ComponentIndex(const Component& c) {
    const auto& list = c.Owner()->Components();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &c) return i;
    }
    return list.size();
}

// True when a comes after b in drawing order within one sorting order: the scene's pre-order,
// an object's components in their order before its children's.
bool LaterInTree(const Component& a, const Component& b) {
    std::vector<const GameObject*> pathA;
    std::vector<const GameObject*> pathB;
    for (const GameObject* o = a.Owner(); o; o = o->Parent()) pathA.push_back(o);
    for (const GameObject* o = b.Owner(); o; o = o->Parent()) pathB.push_back(o);
    auto ia = pathA.rbegin();
    auto ib = pathB.rbegin();
    while (ia != pathA.rend() && ib != pathB.rend() && *ia == *ib) {
        ++ia;
        ++ib;
    }
    if (ia == pathA.rend() && ib == pathB.rend()) return ComponentIndex(a) > ComponentIndex(b);
    if (ia == pathA.rend()) return false;  // a's object holds b's: b comes later
    if (ib == pathB.rend()) return true;
    return (*ia)->SiblingIndex() > (*ib)->SiblingIndex();
}

Button* EnabledButtonOn(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (c->GetRaycastKind() == Component::RaycastKind::Button && c->IsActiveAndEnabled()) {
            return static_cast<Button*>(c.get());
        }
    }
    return nullptr;
}

}  // namespace

void UiEventSystem::Awake() {
    Ref<UiEventSystem> self(this);
    // Through a handle: once this system is destroyed, presses simply reach the game.
    GetWorld().input.uiHitTest = [self](Vec2 screen) { return self && self->OnPress(screen); };
}

void UiEventSystem::VisitRefs(RefRemapper& remap) { remap(pressed); }

Button* UiEventSystem::ButtonAt(Vec2 worldPoint) const {
    if (!Owner()) return nullptr;
    // The hit of the highest sorting order, the latest in drawing order among equals.
    const World& world = GetWorld();
    const Component* top = nullptr;
    int topOrder = 0;
    for (const Component* c : world.RaycastCandidates()) {
        if (!IsRaycastHit(*c, worldPoint)) continue;
        const int order = c->Owner()->EffectiveSortingOrder();
        if (!top || order > topOrder || (order == topOrder && LaterInTree(*c, *top))) {
            top = c;
            topOrder = order;
        }
    }
    if (!top) return nullptr;
    for (const GameObject* o = top->Owner(); o; o = o->Parent()) {
        if (Button* button = EnabledButtonOn(*o)) return button->interactable ? button : nullptr;
    }
    return nullptr;  // a plain image on top: it blocks what lies below
}

bool UiEventSystem::OnPress(Vec2 screen) {
    pressed = IsActiveAndEnabled() ? ButtonAt(ToWorld(screen)) : nullptr;
    return static_cast<bool>(pressed);
}

void UiEventSystem::Update() {
    const Input& input = GetWorld().input;
    if (!input.RawUp()) return;
    Button* released = pressed.Get();
    pressed.Reset();
    if (released && ButtonAt(ToWorld(input.MousePosition())) == released) released->Click();
}

Vec2 UiEventSystem::ToWorld(Vec2 screen) const {
    if (screenToWorld) return screenToWorld(screen);
    if (const Camera* camera = Camera::Main(GetWorld())) return camera->ScreenToWorldPoint(screen).XY();
    if (!warnedNoCamera) {
        warnedNoCamera = true;
        Log::Warning("UiEventSystem: no camera in the scene; using the reference layout");
    }
    Vec2 centre = Camera::kReferenceResolution * 0.5f;
    return {(screen.x - centre.x) / Camera::kReferencePixelsPerUnit,
            (centre.y - screen.y) / Camera::kReferencePixelsPerUnit};
}

}  // namespace snackboard
