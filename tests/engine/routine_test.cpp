// Routines: waits resume on the right frame, in start order, and stop with their object.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {
namespace {

struct Host : Behaviour<Host> {
    std::vector<std::string> events;
    bool flag = false;
    int64_t resumedFrame = -1;

    Routine WaitThenMark(float seconds) {
        co_await WaitSeconds{seconds};
        resumedFrame = GetWorld().time.frameCount;
    }
    Routine WaitFlag(std::string name) {
        co_await WaitUntil{[this] { return flag; }};
        events.push_back(name);
    }
    Routine Child() {
        events.push_back("child start");
        co_await NextFrame{};
        events.push_back("child end");
    }
    Routine Parent() {
        events.push_back("parent start");
        co_await Child();
        events.push_back("parent after child");
    }
    Routine Forever(int* counter) {
        while (true) {
            ++*counter;
            co_await NextFrame{};
        }
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

struct FakePending {
    bool done = false;
    bool IsDone() const { return done; }
};

TEST(Routines, WaitSecondsResumesOnFirstFrameAfterTheTime) {
    struct Case {
        float seconds;
        int64_t expectedFrame;  // started during frame 1's updates phase (time 1/60)
    };
    for (Case c : {Case{0.0f, 2}, Case{0.5f, 31}, Case{1.0f, 61}, Case{0.51f, 32}}) {
        World world;
        auto* host = world.CreateObject("h")->AddComponent<Host>();
        world.StepFrames(1);
        host->StartRoutine(host->WaitThenMark(c.seconds));
        world.StepFrames(120);
        EXPECT_EQ(host->resumedFrame, c.expectedFrame) << "seconds " << c.seconds;
    }
}

TEST(Routines, WaitUntilTestsOncePerFrameAndResumesInStartOrder) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    host->flag = true;  // already true: still waits for the next frame
    host->StartRoutine(host->WaitFlag("first"));
    host->StartRoutine(host->WaitFlag("second"));
    EXPECT_TRUE(host->events.empty());
    world.StepFrames(1);
    EXPECT_EQ(host->events, (std::vector<std::string>{"first", "second"}));
}

TEST(Routines, AwaitedRoutineResumesParentWhenItEnds) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->events, (std::vector<std::string>{"parent start", "child start"}));
    world.StepFrames(1);
    EXPECT_EQ(host->events.back(), "parent after child");
    EXPECT_EQ(world.routines.ActiveCount(), 0u);
}

TEST(Routines, PendingOperationIsAwaited) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    FakePending pending;
    struct Waiter {
        static Routine Run(FakePending* p, bool* finished) {
            co_await *p;
            *finished = true;
        }
    };
    bool finished = false;
    host->StartRoutine(Waiter::Run(&pending, &finished));
    world.StepFrames(3);
    EXPECT_FALSE(finished);
    pending.done = true;
    world.StepFrames(1);
    EXPECT_TRUE(finished);
}

TEST(Routines, StopWithObjectAndByHandle) {
    World world;
    GameObject* o = world.CreateObject("h");
    auto* host = o->AddComponent<Host>();
    int a = 0, b = 0;
    RoutineHandle ha = host->StartRoutine(host->Forever(&a));
    host->StartRoutine(host->Forever(&b));
    world.StepFrames(2);
    EXPECT_EQ(a, 3);
    host->StopRoutine(ha);
    EXPECT_FALSE(ha.IsRunning());
    world.StepFrames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    world.Destroy(o);
    world.StepFrames(3);
    EXPECT_EQ(b, 5);  // no resumption after destruction
    EXPECT_EQ(world.routines.ActiveCount(), 0u);
}

// Frame and time waits are kept as numbers, not as a test to call: they must resume on exactly
// the frames, and in the order, that the same waits written as conditions do.
TEST(Routines, FrameAndTimeWaitsResumeLikeTheSameConditions) {
    struct Script : Behaviour<Script> {
        std::vector<std::pair<int, int64_t>>* log = nullptr;
        // A negative wait is a frame; any other is that many seconds.
        Routine Run(int id, std::vector<float> waits, bool asConditions) {
            const GameTime& t = GetWorld().time;
            for (float w : waits) {
                if (!asConditions) {
                    if (w < 0) {
                        co_await NextFrame{};
                    } else {
                        co_await WaitSeconds{w};
                    }
                } else if (w < 0) {
                    co_await WaitUntil{[] { return true; }};
                } else {
                    const double until = t.now + w;
                    co_await WaitUntil{[&t, until] { return t.now + 1e-6 >= until; }};
                }
                log->push_back({id, t.frameCount});
            }
        }
    };
    std::mt19937 random(12345);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::vector<float>> scripts(6);
        for (auto& waits : scripts) {
            const int n = std::uniform_int_distribution<int>(1, 12)(random);
            for (int i = 0; i < n; ++i) {
                const int kind = std::uniform_int_distribution<int>(0, 4)(random);
                // Frames, no time, whole frames of time, and times that fall between frames.
                const float seconds[] = {-1.0f, 0.0f, 1.0f / 60.0f, 0.25f,
                                         std::uniform_real_distribution<float>(0.0f, 0.5f)(random)};
                waits.push_back(seconds[kind]);
            }
        }
        std::vector<double> steps;
        for (int i = 0; i < 400; ++i) {
            const int kind = std::uniform_int_distribution<int>(0, 3)(random);
            steps.push_back(kind == 0 ? 0.0 : kind == 1 ? 1.0 / 60.0 : std::uniform_real_distribution<double>(0.0, 0.05)(random));
        }
        std::vector<std::pair<int, int64_t>> logs[2];
        for (int form = 0; form < 2; ++form) {
            World world;
            auto* script = world.CreateObject("s")->AddComponent<Script>();
            script->log = &logs[form];
            for (size_t id = 0; id < scripts.size(); ++id) {
                script->StartRoutine(script->Run(static_cast<int>(id), scripts[id], form == 1));
                world.Step(steps[id]);
            }
            for (double dt : steps) world.Step(dt);
        }
        EXPECT_EQ(logs[0], logs[1]) << "round " << round;
        EXPECT_FALSE(logs[0].empty());
    }
}

TEST(Routines, ExceptionEndsTheRoutineWithALogLine) {
    LogCapture capture;
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    host->StartRoutine(host->Throws());
    world.StepFrames(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(world.routines.ActiveCount(), 0u);
}

TEST(DelayedCalls, NamedOperationRunsOnceAfterDelay) {
    struct Hinter : Behaviour<Hinter> {
        int hints = 0;
        bool HandleMessage(const std::string& method, const std::string&) override {
            if (method != "PlayHintAnimation") return false;
            ++hints;
            return true;
        }
    };
    World world;
    auto* h = world.CreateObject("h")->AddComponent<Hinter>();
    h->Invoke("PlayHintAnimation", 1.0f);
    EXPECT_TRUE(h->IsInvoking("PlayHintAnimation"));
    world.StepFrames(59);
    EXPECT_EQ(h->hints, 0);
    world.StepFrames(1);
    EXPECT_EQ(h->hints, 1);
    world.StepFrames(120);
    EXPECT_EQ(h->hints, 1);

    LogCapture capture;
    h->Invoke("Missing", 0);
    world.StepFrames(1);
    EXPECT_TRUE(capture.Contains("Missing"));
}

}  // namespace
}  // namespace snackboard
