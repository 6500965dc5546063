// The cached active-in-hierarchy flag against a walk up the parents, through every change of the tree.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/world.h"

namespace snackboard {
namespace {

// What the flag means: this object and every ancestor active, and the object not destroyed.
bool Walked(const GameObject& object) {
    // Starts at the object itself, so its own switch counts, and ends past a root, whose Parent()
    // is null.
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (!o->ActiveSelf()) return false;
    }
    // Ancestors are asked only for ActiveSelf. A child of a destroyed object therefore walks to
    // false only if it is itself no longer alive or something above it is switched off.
    return object.IsAlive();
}

// Uses EXPECT rather than ASSERT, so one wrong flag does not hide others deeper in the tree, and
// each failure names the object and the moment.
void ExpectTreeAgrees(const GameObject& object, const std::string& when) {
    EXPECT_EQ(object.ActiveInHierarchy(), Walked(object)) << object.Name() << " " << when;
    for (const auto& child : object.Children()) ExpectTreeAgrees(*child, when);
}

// Reaches only what hangs below Roots(). An object that a test merely holds a pointer to is not
// compared.
void ExpectWorldAgrees(const World& world, const std::string& when) {
    for (const auto& root : world.Roots()) ExpectTreeAgrees(*root, when);
}

// Counts the object itself, so a leaf gives 1. The random test uses it to keep large trees from
// being cloned.
size_t TreeSize(const GameObject& object) {
    size_t n = 1;
    for (const auto& child : object.Children()) n += TreeSize(*child);
    return n;
}

// Separate counts let a test tell waking, expected once, from updating, expected once per frame
// while active.
struct Counter : Behaviour<Counter> {
    int updates = 0;
    int awakes = 0;
    void Awake() override { ++awakes; }
    void Update() override { ++updates; }
};

// root > a > b > c, and a separate root "other".
struct Chain {
    // Members initialise in declaration order, so the world must come first and each parent before
    // its child.
    World world;
    GameObject* root = world.CreateObject("root");
    GameObject* a = world.CreateObject("a", root);
    GameObject* b = world.CreateObject("b", a);
    GameObject* c = world.CreateObject("c", b);
    GameObject* other = world.CreateObject("other");
};

TEST(ActiveInHierarchy, FollowsEveryAncestorThroughDeactivationAndBack) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, bool>> steps;  // object (r, a, b, c) and its new activeSelf
        std::vector<bool> expected;                // root, a, b, c
    };
    // Traced for "child off, then parent off and on": b goes off, a goes off and on again. Root
    // and a end true, b stays false through its own switch, and c is false because of b.
    const std::vector<Case> cases = {
        {"nothing changed", {}, {true, true, true, true}},
        {"root off", {{'r', false}}, {false, false, false, false}},
        {"middle off", {{'a', false}}, {true, false, false, false}},
        {"middle off and on", {{'a', false}, {'a', true}}, {true, true, true, true}},
        {"child off, then parent off and on", {{'b', false}, {'a', false}, {'a', true}}, {true, true, false, false}},
        {"parent off, child off, parent on", {{'a', false}, {'b', false}, {'a', true}}, {true, true, false, false}},
        {"child off and on under an inactive parent",
         {{'a', false}, {'c', false}, {'c', true}},
         {true, false, false, false}},
        {"all off, then on from the top",
         {{'c', false}, {'b', false}, {'a', false}, {'r', false}, {'r', true}, {'a', true}, {'b', true}, {'c', true}},
         {true, true, true, true}},
        {"the same value twice", {{'b', false}, {'b', false}, {'b', true}, {'b', true}}, {true, true, true, true}},
    };
    for (const Case& test : cases) {
        // A fresh tree per case, so no switch carries over from the case before.
        Chain chain;
        for (auto [who, active] : test.steps) {
            // Any letter other than r, a or b means c.
            GameObject* o = who == 'r' ? chain.root : who == 'a' ? chain.a : who == 'b' ? chain.b : chain.c;
            o->SetActive(active);
        }
        // Same order as Case::expected; comparing whole vectors shows all four flags in one
        // failure.
        std::vector<bool> got = {chain.root->ActiveInHierarchy(), chain.a->ActiveInHierarchy(),
                                 chain.b->ActiveInHierarchy(), chain.c->ActiveInHierarchy()};
        EXPECT_EQ(got, test.expected) << test.name;
        ExpectWorldAgrees(chain.world, test.name);
    }
}

TEST(ActiveInHierarchy, ReparentingTakesTheNewParentsState) {
    Chain chain;
    chain.other->SetActive(false);
    // Only b is moved, yet c must change too: a move has to refresh the whole subtree, not just
    // the object moved.
    chain.b->SetParent(chain.other);
    EXPECT_FALSE(chain.b->ActiveInHierarchy());
    EXPECT_FALSE(chain.c->ActiveInHierarchy());
    ExpectWorldAgrees(chain.world, "under an inactive root");

    chain.b->SetParent(chain.a);
    EXPECT_TRUE(chain.c->ActiveInHierarchy());
    ExpectWorldAgrees(chain.world, "back under an active parent");

    chain.c->SetActive(false);
    chain.c->SetParent(nullptr);
    EXPECT_FALSE(chain.c->ActiveInHierarchy()) << "an inactive object stays inactive as a root";
    chain.c->SetActive(true);
    EXPECT_TRUE(chain.c->ActiveInHierarchy());

    chain.a->SetActive(false);
    // c and b are both switched on here. The false must come from a, two levels up.
    chain.c->SetParent(chain.b);
    EXPECT_FALSE(chain.c->ActiveInHierarchy());
    // Leaving the inactive a brings back b and c without any SetActive call.
    chain.b->SetParent(nullptr);
    EXPECT_TRUE(chain.b->ActiveInHierarchy());
    EXPECT_TRUE(chain.c->ActiveInHierarchy());
    ExpectWorldAgrees(chain.world, "after several moves");

    // A refused move changes nothing.
    chain.a->SetParent(chain.a);
    ExpectWorldAgrees(chain.world, "after a refused move");
}

TEST(ActiveInHierarchy, ComponentsUpdateAndWakeByTheCachedFlag) {
    Chain chain;
    // Switched off before the component is added, so AddComponent must not wake it and the frames
    // must not update it.
    chain.a->SetActive(false);
    auto* counter = chain.c->AddComponent<Counter>();
    chain.world.StepFrames(2);
    EXPECT_EQ(counter->awakes, 0);
    EXPECT_EQ(counter->updates, 0);
    EXPECT_FALSE(counter->IsActiveAndEnabled());

    chain.b->SetParent(chain.other);
    // Checked before any frame is stepped: SetParent itself has to deliver the Awake.
    EXPECT_EQ(counter->awakes, 1) << "woken by the move under an active parent";
    chain.world.StepFrames(2);
    EXPECT_EQ(counter->updates, 2);

    chain.other->SetActive(false);
    chain.world.StepFrames(2);
    EXPECT_EQ(counter->updates, 2);
    chain.other->SetActive(true);
    chain.world.StepFrames(1);
    EXPECT_EQ(counter->updates, 3);
    // Still 1 after other went off and on: becoming active again does not wake a component twice.
    EXPECT_EQ(counter->awakes, 1);
}

TEST(ActiveInHierarchy, ClonesSettleUnderTheirNewParent) {
    World world;
    GameObject* prefab = world.CreateTemplate("prefabs/thing");
    GameObject* shown = world.CreateObject("shown", prefab);
    GameObject* hidden = world.CreateObject("hidden", prefab);
    world.CreateObject("insideHidden", hidden);
    hidden->SetActive(false);
    GameObject* activeParent = world.CreateObject("activeParent");
    GameObject* inactiveParent = world.CreateObject("inactiveParent");
    inactiveParent->SetActive(false);

    // The clone keeps each object's own switch, so "hidden" stays off even under an active parent.
    GameObject* clone = world.Instantiate(*prefab, activeParent);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->Find("shown")->ActiveInHierarchy());
    EXPECT_FALSE(clone->Find("hidden")->ActiveInHierarchy());
    EXPECT_FALSE(clone->Find("hidden/insideHidden")->ActiveInHierarchy());
    // insideHidden was never switched off itself, so turning on its parent is enough.
    clone->Find("hidden")->SetActive(true);
    EXPECT_TRUE(clone->Find("hidden/insideHidden")->ActiveInHierarchy());
    EXPECT_FALSE(hidden->ActiveSelf()) << "the template is untouched";

    GameObject* dark = world.Instantiate(*prefab, inactiveParent);
    EXPECT_FALSE(dark->ActiveInHierarchy());
    EXPECT_FALSE(dark->Find("shown")->ActiveInHierarchy());
    // One switch above the clone lights up "shown", while insideHidden stays dark because the
    // clone's own "hidden" is still off.
    inactiveParent->SetActive(true);
    EXPECT_TRUE(dark->Find("shown")->ActiveInHierarchy());
    EXPECT_FALSE(dark->Find("hidden/insideHidden")->ActiveInHierarchy());

    // A clone of an object that is dark only because of its parent is active on its own.
    activeParent->SetActive(false);
    // Without a parent the copy becomes a root. It also copies the clone's "hidden", switched on
    // above, so insideHidden is active here although it is not in the template.
    GameObject* copy = world.Instantiate(*clone);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_TRUE(copy->Find("hidden/insideHidden")->ActiveInHierarchy());

    GameObject* rootClone = world.Instantiate(*shown);
    EXPECT_TRUE(rootClone->ActiveInHierarchy());
    ExpectWorldAgrees(world, "after clones");
}

TEST(ActiveInHierarchy, DestroyedObjectsAndTheirChildrenReadInactiveAtOnce) {
    Chain chain;
    // Destroy takes effect on the flags at once, but the objects are freed only by the next frame.
    // Until then a and c can still be read; after StepFrames their pointers must not be used.
    chain.world.Destroy(chain.a);
    EXPECT_FALSE(chain.a->ActiveInHierarchy());
    EXPECT_FALSE(chain.c->ActiveInHierarchy());
    EXPECT_TRUE(chain.root->ActiveInHierarchy());
    ExpectWorldAgrees(chain.world, "destroyed, not yet freed");
    chain.world.StepFrames(1);
    EXPECT_EQ(chain.root->ChildCount(), 0u);
    ExpectWorldAgrees(chain.world, "after the free");
}

// Many random moves, switches, clones and destroys; after each, every object agrees with the walk.
TEST(ActiveInHierarchy, RandomTreeChangesAlwaysAgreeWithTheWalk) {
    World world;
    // A fixed seed makes a failing step repeatable. The two arguments of SetParent below both draw
    // from it in an order C++ leaves open, so another compiler may see a different sequence.
    std::mt19937 random(7);
    std::vector<GameObject*> pool;
    for (int i = 0; i < 12; ++i) {
        // Objects 0, 4 and 8 become roots; the others go under a random earlier object.
        GameObject* parent = pool.empty() || i % 4 == 0 ? nullptr : pool[random() % pool.size()];
        pool.push_back(world.CreateObject("o" + std::to_string(i), parent));
    }
    // The pool may hold destroyed objects, so up to 20 draws look for a live one. Null means none
    // was found, which callers below take as "no parent". The pool must not be empty, or the
    // modulo divides by zero.
    auto pick = [&]() -> GameObject* {
        for (int tries = 0; tries < 20; ++tries) {
            GameObject* o = pool[random() % pool.size()];
            if (o->IsAlive()) return o;
        }
        return nullptr;
    };
    int changes = 0;
    for (int step = 0; step < 3000; ++step) {
        GameObject* o = pick();
        if (!o) {
            pool.push_back(world.CreateObject("fresh" + std::to_string(step)));
            // Skips the frame step and the comparison as well.
            continue;
        }
        ++changes;
        switch (random() % 6) {
            case 0:
            case 1: o->SetActive(!o->ActiveSelf()); break;
            // pick() may return o itself, so refused moves are exercised too.
            case 2: o->SetParent(random() % 5 == 0 ? nullptr : pick(), random() % 2 == 0); break;
            case 3: pool.push_back(world.CreateObject("n" + std::to_string(step), o)); break;
            case 4:
                // Cloning can double a tree, so large trees and a full pool are left alone to keep
                // the run bounded.
                if (TreeSize(*o) > 20 || pool.size() > 300) break;
                if (GameObject* clone = world.Instantiate(*o, random() % 3 == 0 ? nullptr : pick())) {
                    // Only the clone's root is added; its descendants enter the pool at the next
                    // rebuild.
                    pool.push_back(clone);
                }
                break;
            case 5:
                // The object stays in the pool, where pick() skips it. Its pointer remains
                // readable because no frame runs before the rebuild.
                if (random() % 4 == 0) world.Destroy(o);
                break;
        }
        if (step % 50 == 0) {
            // This frees destroyed objects and leaves dangling pointers in the pool, so the pool
            // is rebuilt from the roots before any of its entries is touched.
            world.StepFrames(1);
            // Freed objects are gone from the tree; keep only those still reachable.
            std::vector<GameObject*> live;
            std::vector<GameObject*> stack;
            for (const auto& root : world.Roots()) stack.push_back(root.get());
            while (!stack.empty()) {
                GameObject* x = stack.back();
                stack.pop_back();
                live.push_back(x);
                for (const auto& child : x->Children()) stack.push_back(child.get());
            }
            pool = live;
            if (pool.empty()) pool.push_back(world.CreateObject("fresh"));
        }
        ExpectWorldAgrees(world, "at step " + std::to_string(step));
        // Stops at the first disagreement; otherwise the same wrong flag would be reported again
        // on the remaining steps.
        if (testing::Test::HasFailure()) return;
    }
    // Guards against a run that passes because most steps found nothing alive to change.
    EXPECT_GT(changes, 2500);
    EXPECT_GT(world.Roots().size() + pool.size(), 20u) << "the tree stayed big enough to mean something";
}

}  // namespace
}  // namespace snackboard
