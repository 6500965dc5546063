// World positions, scales and rotations kept between moves always equal a fresh walk up the parents.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/world.h"

namespace snackboard {
namespace {

// The composition level by level, as the engine defines it, with nothing kept.
struct Pose {
    Vec3 position;
    Vec3 scale;
    float rotation;
};

// A zero angle hands v back untouched; otherwise x and y turn about z, counter-clockwise for
// positive degrees: {1, 0} at 90 becomes about {0, 1}.
Vec3 Turn(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Pose Walked(const GameObject& o) {
    if (!o.Parent()) return {o.LocalPosition(), o.LocalScale(), o.LocalRotation() + 0.0f};
    Pose p = Walked(*o.Parent());
    // Scaling must come before turning: with parent scale {2, 1} and rotation 90, offset {1, 0}
    // scales to {2, 0} and turns to about {0, 2}; the other order would give {0, 1}.
    return {p.position + Turn(o.LocalPosition().Scaled(p.scale), p.rotation), o.LocalScale().Scaled(p.scale),
            o.LocalRotation() + p.rotation};
}

// Compares with plain equality and no tolerance, so the arithmetic in Walked has to match the
// engine's step for step. z is not compared. Recursing over the children covers the whole subtree
// of o.
void ExpectSame(const GameObject& o, const std::string& when) {
    Pose want = Walked(o);
    Vec3 at = o.Position(), scale = o.LossyScale();
    EXPECT_EQ(at.x, want.position.x) << o.Name() << " " << when;
    EXPECT_EQ(at.y, want.position.y) << o.Name() << " " << when;
    EXPECT_EQ(scale.x, want.scale.x) << o.Name() << " " << when;
    EXPECT_EQ(scale.y, want.scale.y) << o.Name() << " " << when;
    EXPECT_EQ(o.WorldRotation(), want.rotation) << o.Name() << " " << when;
    for (const auto& child : o.Children()) ExpectSame(*child, when);
}

TEST(WorldPose, MovesOfAnyAncestorReachEveryDescendant) {
    World world;
    GameObject* root = world.CreateObject("root");
    GameObject* a = world.CreateObject("a", root);
    GameObject* b = world.CreateObject("b", a);
    GameObject* c = world.CreateObject("c", b);
    b->SetLocalPosition({1, 0, 0});
    c->SetLocalPosition({0, 2, 0});
    EXPECT_FLOAT_EQ(c->Position().y, 2);  // read once, so every level keeps its pose

    struct Step {
        const char* name;
        std::function<void()> change;
        Vec3 cAt;
    };
    const std::vector<Step> steps = {
        {"root moved",
         [&] {
             root->SetLocalPosition({10, 0, 0});
         },
         {11, 2, 0}},
        {"middle scaled",
         [&] {
             a->SetLocalScale({2, 2, 1});
         },
         {12, 4, 0}},
        {"middle turned a quarter", [&] { a->SetLocalRotation(90); }, {6, 2, 0}},
        {"turned back", [&] { a->SetLocalRotation(0); }, {12, 4, 0}},
        {"placed in the world",
         [&] {
             b->SetPosition({0, 0, 0});
         },
         {0, 4, 0}},
        {"moved to the root, staying put", [&] { b->SetParent(nullptr); }, {0, 4, 0}},
        {"moved under a, keeping its local place", [&] { b->SetParent(a, false); }, {10, 8, 0}},
    };
    for (const Step& step : steps) {
        step.change();
        ExpectSame(*root, step.name);
        ExpectSame(*b, step.name);
        EXPECT_NEAR(c->Position().x, step.cAt.x, 1e-4) << step.name;
        EXPECT_NEAR(c->Position().y, step.cAt.y, 1e-4) << step.name;
    }
}

// Random moves, turns, scales, reparenting and clones: every read equals the fresh walk.
TEST(WorldPose, RandomChangesAlwaysMatchAFreshWalk) {
    World world;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> any(-5, 5);
    std::vector<GameObject*> pool;
    for (int i = 0; i < 16; ++i) {
        // Parents come from objects made earlier, so the starting tree has no cycle; 0, 5, 10 and
        // 15 start as roots.
        GameObject* parent = pool.empty() || i % 5 == 0 ? nullptr : pool[random() % pool.size()];
        pool.push_back(world.CreateObject("o" + std::to_string(i), parent));
    }
    for (int step = 0; step < 800; ++step) {
        GameObject* o = pool[random() % pool.size()];
        switch (random() % 7) {
            case 0: o->SetLocalPosition({any(random), any(random), 0}); break;
            case 1: o->SetLocalScale({any(random), any(random), 1}); break;
            case 2: o->SetLocalRotation(any(random) * 30); break;
            case 3: o->SetPosition({any(random), any(random), 0}); break;
            // The drawn parent may be o itself or one of its descendants; SetParent has to keep a
            // cycle out, or the walks up and down would not end.
            case 4: o->SetParent(random() % 4 == 0 ? nullptr : pool[random() % pool.size()], random() % 2 == 0); break;
            case 5:
                if (pool.size() < 60) pool.push_back(world.Instantiate(*o, pool[random() % pool.size()]));
                break;
            case 6: (void)pool[random() % pool.size()]->Position(); break;  // a read keeps poses
        }
        for (const auto& root : world.Roots()) ExpectSame(*root, "at step " + std::to_string(step));
        if (testing::Test::HasFailure()) return;
    }
}

}  // namespace
}  // namespace snackboard
