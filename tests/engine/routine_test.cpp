// Routines: waits resume on the right frame, in start order, and stop with their object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A plan of routines on several objects, for comparing Ticks that skip timed waits with Ticks
// that look at every entry. Step kinds: 0-2 wait for a flag, 3 a frame, 4-6 a time, 7 turns a
// flag over, 8-11 destroy an object (perhaps the routine's own).
struct SkipPlan {
    std::vector<std::vector<int>> steps;  // per routine
    std::vector<int> hostOf, startFrame;
    std::vector<std::vector<int>> flips, kills;  // per frame, done by the driver's update
    std::vector<float> seconds;
    std::vector<double> frameTimes;
};
using SkipLog = std::vector<std::pair<int, int64_t>>;

struct SkipDriver;
struct SkipHost : Behaviour<SkipHost> {
    SkipDriver* driver = nullptr;
    Routine Run(int id, std::vector<int> steps);
};

struct SkipDriver : Behaviour<SkipDriver> {
    const SkipPlan* plan = nullptr;
    SkipLog* log = nullptr;
    std::vector<bool> flags = std::vector<bool>(3, false);
    std::vector<SkipHost*> hosts;
    bool pace = false;
    int paced = 0;
    Routine Pacer() {
        for (;;) {
            ++paced;
            co_await NextFrame{};
        }
    }
    void Start() override {
        if (pace) StartRoutine(Pacer());
    }
    void KillHost(int host) {
        auto& slot = hosts[static_cast<size_t>(host)];
        if (slot) GetWorld().Destroy(&slot->gameObject());
        slot = nullptr;
    }
    void Update() override {
        const auto frame = static_cast<size_t>(GetWorld().time.frameCount);
        if (frame >= plan->flips.size()) return;
        for (int f : plan->flips[frame]) flags[static_cast<size_t>(f)] = !flags[static_cast<size_t>(f)];
        for (int h : plan->kills[frame]) KillHost(h);
        for (size_t id = 0; id < plan->steps.size(); ++id) {
            SkipHost* host = hosts[static_cast<size_t>(plan->hostOf[id])];
            if (plan->startFrame[id] == static_cast<int>(frame) && host) {
                host->StartRoutine(host->Run(static_cast<int>(id), plan->steps[id]));
            }
        }
    }
};

Routine SkipHost::Run(int id, std::vector<int> steps) {
    // Logs the routine's end, whether it finished or ended with its object.
    struct Guard {
        SkipLog* log;
        int id;
        const GameTime* time;
        ~Guard() { log->push_back({-1 - id, time->frameCount}); }
    };
    SkipDriver* d = driver;
    const GameTime& t = GetWorld().time;
    Guard guard{d->log, id, &t};
    for (size_t k = 0; k < steps.size(); ++k) {
        const int kind = steps[k];
        if (kind <= 2) {
            WaitUntil set{[d, kind] { return static_cast<bool>(d->flags[static_cast<size_t>(kind)]); }};
            co_await set;
        } else if (kind == 3) {
            co_await NextFrame{};
        } else if (kind <= 6) {
            co_await WaitSeconds{d->plan->seconds[(static_cast<size_t>(id) * 7 + k) % d->plan->seconds.size()]};
        } else if (kind == 7) {
            const size_t f = (static_cast<size_t>(id) + k) % 3;
            d->flags[f] = !d->flags[f];
        } else {
            d->KillHost(kind - 8);
        }
        d->log->push_back({id, t.frameCount});
    }
}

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
            steps.push_back(kind == 0   ? 0.0
                            : kind == 1 ? 1.0 / 60.0
                                        : std::uniform_real_distribution<double>(0.0, 0.05)(random));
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

// A condition wait is one test a frame at the routine's turn: it must resume on the frames, and in
// the order, that a routine stepping frame by frame and asking the same test itself does, with
// the flags changed by updates and by the routines before it in the same frame.
TEST(Routines, ConditionWaitsResumeLikeAFrameLoopAskingTheSameTest) {
    struct Script : Behaviour<Script> {
        std::vector<std::pair<int, int64_t>>* log = nullptr;
        std::vector<bool> flags = std::vector<bool>(4, false);
        std::vector<std::vector<int>> flips;  // per frame, the flags the updates turn over
        std::vector<std::vector<std::pair<int, int>>> scripts;
        std::vector<int> startFrames;  // a script starts during that frame's updates
        bool asLoop = false;
        void Update() override {
            const auto frame = static_cast<size_t>(GetWorld().time.frameCount);
            if (frame < flips.size()) {
                for (int f : flips[frame]) flags[f] = !flags[f];
            }
            for (size_t id = 0; id < scripts.size(); ++id) {
                if (startFrames[id] == static_cast<int>(frame)) StartRoutine(Run(static_cast<int>(id), scripts[id]));
            }
        }
        // Each step waits for one flag, then turns another over.
        Routine Run(int id, std::vector<std::pair<int, int>> steps) {
            for (auto [wanted, flip] : steps) {
                if (asLoop) {
                    do {
                        co_await NextFrame{};
                    } while (!flags[wanted]);
                } else {
                    WaitUntil set{[this, wanted = wanted] { return static_cast<bool>(flags[wanted]); }};
                    co_await set;
                }
                log->push_back({id, GetWorld().time.frameCount});
                flags[flip] = !flags[flip];
            }
        }
    };
    std::mt19937 random(777);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int round = 0; round < 30; ++round) {
        std::vector<std::vector<std::pair<int, int>>> scripts(5);
        std::vector<int> startFrames;
        for (auto& steps : scripts) {
            const int n = 1 + pick(10);
            for (int i = 0; i < n; ++i) steps.push_back({pick(4), pick(4)});
            startFrames.push_back(1 + pick(20));
        }
        std::vector<std::vector<int>> flips(300);
        for (auto& frame : flips) {
            if (pick(3) == 0) frame.push_back(pick(4));
        }
        std::vector<std::pair<int, int64_t>> logs[2];
        for (int form = 0; form < 2; ++form) {
            World world;
            auto* script = world.CreateObject("s")->AddComponent<Script>();
            script->log = &logs[form];
            script->flips = flips;
            script->scripts = scripts;
            script->startFrames = startFrames;
            script->asLoop = form == 0;
            world.StepFrames(static_cast<int>(flips.size()));
        }
        EXPECT_EQ(logs[0], logs[1]) << "round " << round;
        EXPECT_FALSE(logs[0].empty());
    }
}

// Most Ticks look only at the condition waits. Against Ticks that look at every entry (a routine
// waking every frame forces that): routines on several objects wait for times, frames and flags,
// turn flags over and destroy objects, also while they run; the driver's update does too. The
// log has every step and every routine's end, with its frame.
TEST(Routines, TicksThatSkipTimedWaitsResumeAndEndLikeTicksThatLookAtAll) {
    std::mt19937 random(2024);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    size_t logged = 0;
    for (int round = 0; round < 40; ++round) {
        SkipPlan plan;
        for (int i = 0; i < 8; ++i) {
            std::vector<int> steps;
            for (int n = 1 + pick(12); n > 0; --n) steps.push_back(pick(8) == 0 ? 8 + pick(4) : pick(8));
            plan.steps.push_back(steps);
            plan.hostOf.push_back(pick(4));
            plan.startFrame.push_back(1 + pick(60));
        }
        for (int f = 0; f < 400; ++f) {
            plan.flips.push_back(pick(4) == 0 ? std::vector<int>{pick(3)} : std::vector<int>{});
            plan.kills.push_back(pick(150) == 0 ? std::vector<int>{pick(4)} : std::vector<int>{});
            plan.frameTimes.push_back(pick(5) == 0   ? 0.0
                                      : pick(2) == 0 ? 1.0 / 60.0
                                                     : std::uniform_real_distribution<double>(0, 0.05)(random));
        }
        for (int i = 0; i < 9; ++i) plan.seconds.push_back(std::uniform_real_distribution<float>(0.0f, 1.5f)(random));
        SkipLog logs[2];
        for (int form = 0; form < 2; ++form) {
            World world;
            auto* driver = world.CreateObject("driver")->AddComponent<SkipDriver>();
            driver->plan = &plan;
            driver->log = &logs[form];
            driver->pace = form == 1;
            for (int h = 0; h < 4; ++h) {
                auto* host = world.CreateObject("host")->AddComponent<SkipHost>();
                host->driver = driver;
                driver->hosts.push_back(host);
            }
            for (double dt : plan.frameTimes) world.Step(dt);
            if (form == 1) {
                EXPECT_GE(driver->paced, 399);
            }
            logs[form].push_back({-100, static_cast<int64_t>(world.routines.ActiveCount()) - form});
        }
        EXPECT_EQ(logs[0], logs[1]) << "round " << round;
        logged += logs[0].size();
    }
    EXPECT_GT(logged, 800u);  // the plans do run: steps, ends and kills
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

// Frames with nothing due look only at the earliest due time kept beside the calls. Against a
// plain scan of every call each frame: random delays (none, negative, not a number), cancels,
// and calls that add and cancel others while they run.
TEST(DelayedCalls, RunAsAScanOfEveryCallEachFrameWould) {
    // What call `id` is, and what it does when it runs: nothing, add the next call, or cancel a name.
    struct Effect {
        double delay;
        std::string name;
        int kind;
        std::string cancels;
    };
    struct Plain {
        struct Call {
            double due;
            uint64_t order;
            int id;
            std::string name;
        };
        std::vector<Call> calls;
        uint64_t next = 0;
        void Add(double due, int id, std::string name) { calls.push_back({due, next++, id, std::move(name)}); }
        void Cancel(const std::string& name) {
            std::erase_if(calls, [&](const Call& c) { return c.name == name; });
        }
        std::vector<Call> TakeDue(double now) {
            std::vector<Call> due;
            std::vector<Call> rest;
            for (Call& c : calls) (c.due > now + 1e-6 ? rest : due).push_back(std::move(c));
            calls = std::move(rest);
            std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            return due;
        }
    };
    // One side of the comparison: the world's calls, or the plain list.
    struct Side {
        DelayedCalls fast;
        Plain plain;
        bool isPlain = false;
        const std::vector<Effect>* effects = nullptr;
        std::vector<int> ran;
        int nextId = 0;
        double now = 0;
        void Add() {
            const int id = nextId++;
            const Effect& e = (*effects)[static_cast<size_t>(id)];
            if (isPlain) {
                plain.Add(now + e.delay, id, e.name);
            } else {
                fast.Add(
                    now + e.delay, [this, id] { Ran(id); }, nullptr, e.name);
            }
        }
        void Cancel(const std::string& name) {
            if (isPlain) {
                plain.Cancel(name);
            } else {
                fast.Cancel(nullptr, name);
            }
        }
        void Ran(int id) {
            ran.push_back(id);
            const Effect& e = (*effects)[static_cast<size_t>(id)];
            if (e.kind == 1 && nextId + 1 < static_cast<int>(effects->size())) Add();
            if (e.kind == 2) Cancel(e.cancels);
        }
        void RunDue() {
            if (!isPlain) {
                fast.RunDue(now);
                return;
            }
            for (const auto& c : plain.TakeDue(now)) Ran(c.id);
        }
    };
    std::mt19937 random(4242);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const std::string names[] = {"", "a", "b"};
    for (int round = 0; round < 40; ++round) {
        std::vector<Effect> effects;
        for (int i = 0; i < 2000; ++i) {
            const double delays[] = {0.0, -0.5, 1.0 / 60.0, 0.25, 1.0, std::nan("")};
            const double delay = pick(8) < 6 ? delays[pick(6)] : std::uniform_real_distribution<double>(0, 2)(random);
            effects.push_back({delay, names[pick(3)], pick(4) == 0 ? 1 + pick(2) : 0, names[1 + pick(2)]});
        }
        struct Frame {
            double dt;
            int adds;
            int cancel;  // 0 none, else names[cancel]
        };
        std::vector<Frame> frames;
        for (int f = 0; f < 300; ++f)
            frames.push_back({pick(4) == 0 ? 0.0 : 1.0 / 60.0, pick(3), pick(10) == 0 ? 1 + pick(2) : 0});
        Side sides[2];
        for (int form = 0; form < 2; ++form) {
            Side& side = sides[form];
            side.isPlain = form == 1;
            side.effects = &effects;
            for (const Frame& f : frames) {
                side.now += f.dt;
                for (int k = 0; k < f.adds && side.nextId + 1 < static_cast<int>(effects.size()); ++k) side.Add();
                if (f.cancel) side.Cancel(names[f.cancel]);
                side.RunDue();
            }
        }
        EXPECT_EQ(sides[0].ran, sides[1].ran) << "round " << round;
        EXPECT_FALSE(sides[1].ran.empty());
    }
}

}  // namespace
}  // namespace snackboard
