// Per-world state: slots made once and torn down newest first, and which world is current when.
#include "engine/world_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "engine/world_value.h"

namespace snackboard {
namespace {

std::vector<std::string>* teardownLog = nullptr;
WorldContext* tearingDown = nullptr;

struct Counter {
    int value = 0;
};
struct Older {
    ~Older() { teardownLog->push_back("older"); }
};
struct Late {
    ~Late() { teardownLog->push_back("late"); }
};
struct Newer {
    // Reaches a front on its way out, as a destructor in the game may.
    ~Newer() {
        teardownLog->push_back("newer");
        tearingDown->Get<Late>();
    }
};

TEST(WorldContext, FindMakesNothingAndGetMakesTheSlotOnce) {
    WorldContext context;
    EXPECT_EQ(context.Find<Counter>(), nullptr);
    context.Get<Counter>().value = 3;
    ASSERT_NE(context.Find<Counter>(), nullptr);
    EXPECT_EQ(context.Find<Counter>()->value, 3);
    EXPECT_EQ(&context.Get<Counter>(), context.Find<Counter>());
    WorldContext other;
    EXPECT_EQ(other.Find<Counter>(), nullptr);
}

TEST(WorldContext, SlotsGoNewestFirstAndOneMadeOnTheWayOutGoesToo) {
    std::vector<std::string> log;
    teardownLog = &log;
    {
        auto context = std::make_unique<WorldContext>();
        tearingDown = context.get();
        context->Get<Older>();
        context->Get<Newer>();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"newer", "late", "older"}));
    teardownLog = nullptr;
    tearingDown = nullptr;
}

TEST(CurrentWorld, FollowsMakingSteppingAndScopes) {
    ASSERT_EQ(World::Current(), nullptr);
    {
        World a;
        EXPECT_EQ(World::Current(), &a);
        World b;
        EXPECT_EQ(World::Current(), &b);
        a.StepFrames(1);
        EXPECT_EQ(World::Current(), &a);
        {
            World::CurrentScope scope(b);
            EXPECT_EQ(World::Current(), &b);
        }
        EXPECT_EQ(World::Current(), &a);
        b.MakeCurrent();
        EXPECT_EQ(World::Current(), &b);
    }
    EXPECT_EQ(World::Current(), nullptr);
}

TEST(CurrentWorld, DestroyingTheCurrentOneGoesBackToTheOneItWasMadeInWhileThatLives) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    b.reset();
    EXPECT_EQ(World::Current(), a.get()) << "nested: back to the outer world";

    b = std::make_unique<World>();
    a->MakeCurrent();
    b.reset();
    EXPECT_EQ(World::Current(), a.get()) << "another world's end leaves the current one";

    b = std::make_unique<World>();
    a.reset();
    EXPECT_EQ(World::Current(), b.get());
    b.reset();
    EXPECT_EQ(World::Current(), nullptr) << "the outer world is gone: none";

    // One after another, as tests make them.
    for (int i = 0; i < 3; ++i) {
        World w;
        EXPECT_EQ(World::Current(), &w);
    }
    EXPECT_EQ(World::Current(), nullptr);
}

struct Probe : Behaviour<Probe> {
    static inline std::vector<const World*> destroyedIn;
    const World* awokeIn = nullptr;
    void Awake() override { awokeIn = World::Current(); }
    ~Probe() override { destroyedIn.push_back(World::Current()); }
};

TEST(CurrentWorld, ComponentsAwakeAndTearDownInTheirOwnWorld) {
    Probe::destroyedIn.clear();
    World a;
    auto b = std::make_unique<World>();
    // Outside any step, b current: a's components still wake in a.
    Probe* added = a.CreateObject("added")->AddComponent<Probe>();
    EXPECT_EQ(added->awokeIn, &a);
    GameObject* later = a.CreateObject("later");
    later->SetActive(false);
    Probe* woken = later->AddComponent<Probe>();
    later->SetActive(true);
    EXPECT_EQ(woken->awokeIn, &a);
    EXPECT_EQ(World::Current(), b.get());

    const World* bWorld = b.get();
    b->CreateObject("b")->AddComponent<Probe>();
    a.MakeCurrent();
    b.reset();
    EXPECT_EQ(Probe::destroyedIn, std::vector<const World*>{bWorld});
    EXPECT_EQ(World::Current(), &a);
}

struct Score;
constexpr WorldValue<int, Score> score{};

TEST(WorldValue, EachWorldReadsItsOwnAndNoWorldReadsTheDetachedOne) {
    ASSERT_EQ(World::Current(), nullptr);
    score = 7;
    {
        World a;
        EXPECT_EQ(score, 0) << "a new world starts from the type's default";
        score = 1;
        World b;
        score = 2;
        a.MakeCurrent();
        EXPECT_EQ(score, 1);
        b.MakeCurrent();
        EXPECT_EQ(score, 2);
    }
    EXPECT_EQ(score, 7);
    score = 0;
}

}  // namespace
}  // namespace snackboard
