// 2D physics: contacts as of the last step, point queries by layer and drawing order, areas out
// of play, templates and clones, and kinematic moves that land at the next step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/box_area.h"
#include "engine/kinematic_body.h"
#include "engine/layer_mask.h"
#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {
namespace {

// The layers these cases name, added as a game adds its own at start-up.
[[maybe_unused]] const int kLayersAdded = (LayerMask::AddLayer("FoodItem"), LayerMask::AddLayer("Checker"));

// Builds small worlds of box areas, changes them, and checks what the physics reports. Two kinds
// of answer are kept apart: a contact appears only once a step has seen the overlap, though it
// ends at once when an area leaves play, while point queries reflect the present state even
// between steps. The randomized tests compare query results with a plain search over the areas or
// over the full sorted hit list. MakeArea places the object in world space after parenting it, and
// the area keeps its default size of 1 by 1, which the expected numbers rely on.
BoxArea* MakeArea(World& world, const std::string& name, Vec2 at, const char* layer = "Default",
                  GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    o->SetPosition(Vec3(at));
    auto* area = o->AddComponent<BoxArea>();
    EXPECT_TRUE(area->SetLayer(layer));
    return area;
}

std::vector<std::string> Names(const std::vector<BoxArea*>& areas) {
    std::vector<std::string> out;
    for (const BoxArea* a : areas) out.push_back(a->Owner()->Name());
    return out;
}

// Half a fixed step: no physics step runs in the first such frame, one runs in the second.
constexpr double kHalfStep = 0.01;

TEST(Physics2DContacts, TouchingOnlyAsOfTheLastStep) {
    World world;
    BoxArea* held = MakeArea(world, "held", {0, 0});
    BoxArea* bin = MakeArea(world, "bin", {0.5f, 0});

    EXPECT_FALSE(held->IsTouching(*bin));  // overlapping, but no step has run
    world.Step(kHalfStep);
    EXPECT_EQ(world.physics.StepCount(), 0);
    EXPECT_FALSE(world.physics.IsTouching(*held, *bin));
    world.Step(kHalfStep);
    ASSERT_EQ(world.physics.StepCount(), 1);
    EXPECT_TRUE(world.physics.IsTouching(*held, *bin));
    EXPECT_TRUE(bin->IsTouching(*held));
    EXPECT_FALSE(held->IsTouching(*held));

    // Moved apart: still touching until the next step sees it.
    held->Owner()->SetPosition({5, 0, 0});
    EXPECT_TRUE(held->IsTouching(*bin));
    // A whole fixed step in one frame, so exactly one physics step runs and sees the new position.
    world.Step(0.02);
    EXPECT_FALSE(held->IsTouching(*bin));

    // Moved back while disabled, then enabled in the same frame: nothing until a step.
    held->SetEnabled(false);
    // This step runs with the area disabled and far away, so no earlier contact is left that could
    // pass for a new one below.
    world.Step(0.02);
    held->Owner()->SetPosition({0, 0, 0});
    held->SetEnabled(true);
    EXPECT_FALSE(held->IsTouching(*bin));
    world.Step(0.02);
    EXPECT_TRUE(held->IsTouching(*bin));

    // Disabling ends the contact at once.
    bin->SetEnabled(false);
    EXPECT_FALSE(held->IsTouching(*bin));
}

TEST(Physics2DContacts, EdgesAndScaleDecideOverlap) {
    struct Case {
        Vec2 otherAt;
        Vec3 otherScale;
        bool touching;
    };
    const Case cases[] = {
        {{1.0f, 0}, {1, 1, 1}, true},    // sharing an edge
        {{1.01f, 0}, {1, 1, 1}, false},  // a hair apart
        {{1.4f, 0}, {2, 1, 1}, true},    // reached by its doubled width
        {{1.4f, 0}, {-2, 1, 1}, true},   // a mirrored object keeps its width
        {{0, 1.4f}, {2, 1, 1}, false},   // wider is not taller
    };
    for (const Case& c : cases) {
        World world;
        BoxArea* a = MakeArea(world, "a", {0, 0});
        BoxArea* b = MakeArea(world, "b", c.otherAt);
        b->Owner()->SetLocalScale(c.otherScale);
        world.Step(0.02);
        EXPECT_EQ(a->IsTouching(*b), c.touching) << c.otherAt.x << "," << c.otherAt.y;
    }
}

TEST(Physics2DQueries, PointQueriesLookAtOneLayer) {
    World world;
    MakeArea(world, "food", {0, 0}, "FoodItem");
    MakeArea(world, "cell", {0, 0}, "Checker");
    BoxArea* offset = MakeArea(world, "far_cell", {10, 0}, "Checker");
    offset->SetOffset({-2, 0});  // centred at (8, 0)
    offset->SetSize({2, 4});

    struct Case {
        Vec2 point;
        const char* layer;
        const char* expected;  // null: nothing
    };
    const Case cases[] = {
        {{0, 0}, "FoodItem", "food"},     {{0, 0}, "Checker", "cell"},   {{0.5f, 0.5f}, "FoodItem", "food"},
        {{0.6f, 0}, "FoodItem", nullptr}, {{0, 0}, "Default", nullptr},  {{8.9f, 1.9f}, "Checker", "far_cell"},
        {{9.1f, 0}, "Checker", nullptr},  {{10, 0}, "Checker", nullptr},
    };
    for (const Case& c : cases) {
        BoxArea* hit = world.physics.OverlapPoint(c.point, c.layer);
        std::string got = hit ? hit->Owner()->Name() : "none";
        EXPECT_EQ(got, c.expected ? c.expected : "none") << c.layer << " at " << c.point.x << "," << c.point.y;
        EXPECT_EQ(world.physics.OverlapPointAll(c.point, c.layer).size(), c.expected ? 1u : 0u);
    }

    EXPECT_EQ(world.physics.OverlapPointAll({0, 0}, LayerMask::GetMask({"FoodItem", "Checker"})).size(), 2u);
    EXPECT_EQ(world.physics.OverlapPointAll({0, 0}).size(), 2u);  // every layer by default

    LogCapture capture;
    EXPECT_EQ(world.physics.OverlapPoint({0, 0}, "Fooditem"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Fooditem\" is not defined"));
    EXPECT_FALSE(world.physics.OverlapPoint({0, 0}, "FoodItem")->SetLayer("NoSuchLayer"));
    EXPECT_EQ(world.physics.OverlapPoint({0, 0}, "FoodItem")->LayerName(), "FoodItem");
}

TEST(Physics2DQueries, TopmostByDrawingOrderThenTreeOrder) {
    World world;
    MakeArea(world, "first", {0, 0}, "FoodItem");
    MakeArea(world, "second", {0, 0}, "FoodItem");
    GameObject* lifted = world.CreateObject("lifted");
    MakeArea(world, "lifted_child", {0, 0}, "FoodItem", lifted);
    // A child of an earlier root is drawn after that root but before later roots.
    BoxArea* firstChild = MakeArea(world, "first_child", {0, 0}, "FoodItem", world.Find("first"));

    // The list runs from topmost to bottommost, the reverse of drawing order. Drawing goes first,
    // first_child, second, lifted_child: roots in creation order, and a parent before its child.
    EXPECT_EQ(Names(world.physics.OverlapPointAll({0, 0}, "FoodItem")),
              (std::vector<std::string>{"lifted_child", "second", "first_child", "first"}));

    world.Find("first")->SetSortingOrder(10);  // its child inherits the order
    // Both first and its child now have order 10, so the tie falls back to tree order and the
    // child, drawn after its parent, is on top.
    EXPECT_EQ(world.physics.OverlapPoint({0, 0}, "FoodItem"), firstChild);
    EXPECT_EQ(Names(world.physics.OverlapPointAll({0, 0}, "FoodItem")),
              (std::vector<std::string>{"first_child", "first", "lifted_child", "second"}));

    world.Find("first")->SetSortingOrder(0);
    lifted->SetSortingOrder(-1);
    // Now the last root, so first and its child draw after second, all three at order 0. The area
    // under lifted inherits -1 and goes to the bottom although its root comes after second.
    world.Find("first")->SetAsLastSibling();
    EXPECT_EQ(Names(world.physics.OverlapPointAll({0, 0}, "FoodItem")),
              (std::vector<std::string>{"first_child", "first", "second", "lifted_child"}));
    // Nothing changes between these calls, so repeating the query must not alter its answer.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(world.physics.OverlapPoint({0, 0}, "FoodItem")->Owner()->Name(), "first_child");
    }
}

// Deep trees: areas twenty levels down that part only near the bottom, beside a shallow one,
// still come in tree order (later siblings on top, a shallow later root above them all).
TEST(Physics2DQueries, TreeOrderHoldsInDeepTrees) {
    World world;
    GameObject* stem = world.CreateObject("stem");
    for (int i = 0; i < 16; ++i) stem = world.CreateObject("level" + std::to_string(i), stem);
    // At this point stem is the last link of the chain, so left and right become siblings under
    // the same object, and the two paths differ only from here down.
    GameObject* fork = stem;
    GameObject* left = world.CreateObject("left", fork);
    GameObject* right = world.CreateObject("right", stem);
    for (int i = 0; i < 3; ++i) {
        left = world.CreateObject("l", left);
        right = world.CreateObject("r", right);
    }
    // The right area is made before the left one, so creation order would give the opposite
    // result; only the position in the tree puts deep_right on top.
    MakeArea(world, "deep_right", {0, 0}, "FoodItem", right);
    MakeArea(world, "deep_left", {0, 0}, "FoodItem", left);
    MakeArea(world, "shallow", {0, 0}, "FoodItem");
    EXPECT_EQ(Names(world.physics.OverlapPointAll({0, 0}, "FoodItem")),
              (std::vector<std::string>{"shallow", "deep_right", "deep_left"}));
    // Sorting order is compared before tree order, so -1 puts the later root below both deep
    // areas.
    world.Find("shallow")->SetSortingOrder(-1);
    EXPECT_EQ(world.physics.OverlapPoint({0, 0}, "FoodItem")->Owner()->Name(), "deep_right");
    fork->Child(0)->SetAsLastSibling();  // the left branch now draws after the right one
    EXPECT_EQ(Names(world.physics.OverlapPointAll({0, 0}, "FoodItem")),
              (std::vector<std::string>{"deep_left", "deep_right", "shallow"}));
}

// The topmost query builds tree paths only between equal sorting orders and may skip areas a
// filter refuses: through random layouts, orders and filters it must pick the first area of the
// full, sorted list that the filter takes.
TEST(Physics2DQueries, TopmostIsTheFirstOfAllHitsTheFilterTakes) {
    World world;
    std::mt19937 random(17);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 30; ++i) {
        GameObject* parent = objects.empty() || random() % 3 == 0 ? nullptr : objects[random() % objects.size()];
        BoxArea* area = MakeArea(world, "o" + std::to_string(i), {(random() % 3) * 0.5f, 0},
                                 i % 4 ? "FoodItem" : "Checker", parent);
        objects.push_back(area->Owner());
    }
    for (int round = 0; round < 300; ++round) {
        GameObject* o = objects[random() % objects.size()];
        switch (random() % 4) {
            case 0: o->SetSortingOrder(static_cast<int>(random() % 3) - 1); break;
            case 1: o->SetAsLastSibling(); break;
            case 2: o->SetPosition({(random() % 3) * 0.5f, 0, 0}); break;
            default: o->overrideSorting = false; break;
        }
        const unsigned refused = static_cast<unsigned>(random() % 30);
        auto accept = [&](const BoxArea& a) { return a.Owner()->Name() != "o" + std::to_string(refused); };
        const Vec2 point{(random() % 3) * 0.5f, 0};
        for (const char* layer : {"FoodItem", "Checker"}) {
            BoxArea* expected = nullptr;
            for (BoxArea* a : world.physics.OverlapPointAll(point, layer)) {
                if (accept(*a)) {
                    expected = a;
                    break;
                }
            }
            ASSERT_EQ(world.physics.OverlapPoint(point, layer, accept), expected) << "round " << round;
            const std::vector<BoxArea*> all = world.physics.OverlapPointAll(point, layer);
            ASSERT_EQ(world.physics.OverlapPoint(point, layer), all.empty() ? nullptr : all.front())
                << "round " << round;
        }
    }
}

TEST(Physics2DQueries, AreasOutOfPlayAreNeverFound) {
    struct Case {
        const char* how;
        void (*takeOut)(World&, BoxArea&);
    };
    const Case cases[] = {
        {"disabled", [](World&, BoxArea& a) { a.SetEnabled(false); }},
        {"object inactive", [](World&, BoxArea& a) { a.Owner()->SetActive(false); }},
        {"parent inactive", [](World&, BoxArea& a) { a.Owner()->Parent()->SetActive(false); }},
        {"object destroyed", [](World& w, BoxArea& a) { w.Destroy(a.Owner()); }},
        {"parent destroyed", [](World& w, BoxArea& a) { w.Destroy(a.Owner()->Parent()); }},
    };
    for (const Case& c : cases) {
        World world;
        GameObject* parent = world.CreateObject("parent");
        BoxArea* gone = MakeArea(world, "gone", {0, 0}, "FoodItem", parent);
        BoxArea* other = MakeArea(world, "other", {0.5f, 0}, "Checker");
        world.Step(0.02);
        ASSERT_TRUE(gone->IsTouching(*other)) << c.how;

        c.takeOut(world, *gone);
        EXPECT_EQ(world.physics.OverlapPoint({0, 0}, "FoodItem"), nullptr) << c.how;
        EXPECT_TRUE(world.physics.OverlapPointAll({0, 0}).size() == 1u) << c.how;  // only "other"
        EXPECT_FALSE(other->IsTouching(*gone)) << c.how;                           // at once, before any step
        world.Step(0.02);
        EXPECT_EQ(world.physics.OverlapPoint({0, 0}, "FoodItem"), nullptr) << c.how;
    }
}

// Point queries read the records of the last step for areas not changed since; whatever changed,
// stepped or not, they must find what asking every area now finds.
TEST(Physics2DQueries, PointQueriesFindWhatAskingEveryAreaNowFinds) {
    World world;
    std::mt19937 random(23);
    const char* layers[] = {"Default", "FoodItem", "Checker"};
    const LayerMask masks[] = {LayerMask::GetMask({"FoodItem"}), LayerMask::GetMask({"Checker"}),
                               LayerMask::GetMask({"Default", "Checker"}), LayerMask::Everything(),
                               LayerMask::Nothing()};
    std::vector<GameObject*> parents;
    std::vector<BoxArea*> areas;
    for (int p = 0; p < 4; ++p) parents.push_back(world.CreateObject("p" + std::to_string(p)));
    auto addArea = [&] {
        const Vec2 at{(random() % 5) * 0.5f - 1, (random() % 5) * 0.5f - 1};
        BoxArea* area = MakeArea(world, "a" + std::to_string(areas.size()), at, layers[random() % 3],
                                 parents[random() % parents.size()]);
        area->SetSize({0.5f + (random() % 3) * 0.5f, 0.5f + (random() % 3) * 0.5f});
        areas.push_back(area);
    };
    for (int i = 0; i < 24; ++i) addArea();
    for (int round = 0; round < 600; ++round) {
        BoxArea* area = areas[random() % areas.size()];
        GameObject* parent = parents[random() % parents.size()];
        switch (random() % 9) {
            case 0: area->SetLayer(layers[random() % 3]); break;
            case 1: area->SetEnabled(!area->Enabled()); break;
            case 2: parent->SetActive(!parent->ActiveSelf()); break;
            case 3: area->Owner()->SetActive(!area->Owner()->ActiveSelf()); break;
            case 4: parent->SetLocalPosition({(random() % 5) * 0.25f, (random() % 5) * 0.25f, 0}); break;
            case 5: area->SetOffset({(random() % 3) * 0.5f - 0.5f, 0}); break;
            case 6: area->Owner()->SetParent(parent); break;
            case 7:
                if (areas.size() > 12) {
                    world.Destroy(area->Owner());
                    std::erase(areas, area);
                }
                break;
            default: addArea(); break;
        }
        if (random() % 2) world.Step(0.02);  // a step, or queries between steps
        for (float x = -1.5f; x <= 2.0f; x += 0.5f) {
            for (float y = -1.5f; y <= 2.0f; y += 0.5f) {
                for (LayerMask mask : masks) {
                    std::vector<BoxArea*> expected;
                    for (BoxArea* a : areas) {
                        if (a->IsInPlay() && mask.Contains(a->Layer()) && a->ContainsPoint({x, y}))
                            expected.push_back(a);
                    }
                    std::vector<BoxArea*> found = world.physics.OverlapPointAll({x, y}, mask);
                    std::sort(expected.begin(), expected.end());
                    std::sort(found.begin(), found.end());
                    ASSERT_EQ(found, expected) << "round " << round << " at " << x << "," << y;
                    ASSERT_EQ(world.physics.OverlapPoint({x, y}, mask) != nullptr, !expected.empty())
                        << "round " << round;
                }
            }
        }
    }
}

TEST(Physics2DQueries, TemplatesNeverJoinClonesDoAndLeaveWhenDestroyed) {
    World world;
    GameObject* prefab = world.CreateTemplate("prefabs/piece");
    prefab->AddComponent<BoxArea>()->SetLayer("FoodItem");
    prefab->AddComponent<KinematicBody>();
    // Components added to a template do not join the world's physics; only its clones do.
    EXPECT_EQ(world.physics.AreaCount(), 0u);
    EXPECT_EQ(world.physics.OverlapPoint({0, 0}, "FoodItem"), nullptr);

    GameObject* inactive = world.Instantiate(*prefab);
    inactive->SetActive(false);  // woke on creation, so it joined, but is not in play
    GameObject* clone = world.Instantiate(*prefab);
    clone->SetPosition({3, 0, 0});
    // AreaCount includes areas that have joined but are not in play, so the inactive clone is
    // counted here although no query finds it.
    EXPECT_EQ(world.physics.AreaCount(), 2u);
    BoxArea* hit = world.physics.OverlapPoint({3, 0}, "FoodItem");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Owner(), clone);
    EXPECT_EQ(world.physics.OverlapPoint({0, 0}, "FoodItem"), nullptr);

    world.Destroy(clone);
    world.Destroy(inactive);
    // Areas leave the count when the destroyed objects go at the end of the frame, so one frame
    // has to pass first.
    world.StepFrames(1);
    EXPECT_EQ(world.physics.AreaCount(), 0u);
}

TEST(Physics2DBodies, MovePositionLandsAtTheNextStep) {
    World world;
    BoxArea* bin = MakeArea(world, "bin", {3, 4});
    GameObject* piece = world.CreateObject("piece");
    piece->SetPosition({0, 0, 2});
    BoxArea* area = piece->AddComponent<BoxArea>();
    auto* body = piece->AddComponent<KinematicBody>();

    body->MovePosition(Vec2{1, 1});
    body->MovePosition(Vec2{3, 4});  // the later move wins
    EXPECT_EQ(piece->Position(), (Vec3{0, 0, 2}));
    EXPECT_TRUE(body->HasPendingMove());
    world.Step(kHalfStep);
    EXPECT_EQ(piece->Position(), (Vec3{0, 0, 2}));  // no step yet
    world.Step(kHalfStep);
    EXPECT_EQ(piece->Position(), (Vec3{3, 4, 2}));  // z kept
    EXPECT_FALSE(body->HasPendingMove());
    EXPECT_TRUE(area->IsTouching(*bin));  // moves land before the step's contacts

    // The Vec3 form sets z as well, unlike the Vec2 form above.
    body->MovePosition(Vec3{-1, 0, 7});
    world.Step(0.02);
    EXPECT_EQ(piece->Position(), (Vec3{-1, 0, 7}));

    LogCapture capture;
    body->MovePosition(Vec2{std::nanf(""), 0});
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not finite"));
    body->SetEnabled(false);
    body->MovePosition(Vec2{9, 9});
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not in play"));
    body->SetEnabled(true);
    world.Step(0.02);
    // Neither refused move was queued: the NaN target and the move made while disabled leave no
    // trace, even though the body is enabled again before the step.
    EXPECT_EQ(piece->Position(), (Vec3{-1, 0, 7}));

    // A move still pending when the body leaves play is dropped.
    body->MovePosition(Vec2{5, 5});
    piece->SetActive(false);
    world.Step(0.02);
    piece->SetActive(true);
    // The body is back in play for this step, so a move that had merely been held back would land
    // now at (5, 5).
    world.Step(0.02);
    EXPECT_EQ(piece->Position(), (Vec3{-1, 0, 7}));
}

}  // namespace
}  // namespace snackboard
