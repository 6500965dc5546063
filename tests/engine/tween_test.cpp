// Tweens in a world: eases, start values, callback order, dead targets, re-entrant callbacks.
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {
namespace {

// Drives tweens by hand-stepped time and checks what they write, when their callbacks run and when
// the manager lets go of them. Most cases make a World, start tweens through its manager, step
// frames and then read the object or captured variables. The tweens run only when time is stepped,
// so the state between two steps can be checked exactly. Random cases with fixed seeds compare
// timers with tweens and watch that ended tweens are dropped.
TEST(TweenEase, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The back eases mirror each other: InBack(t) is 1 - OutBack(1 - t), so 1.0464506 at 0.8 pairs
    // with -0.0464506 at 0.2. Values outside 0 to 1 are the overshoot, so only the input is
    // clamped, not the result.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::OutQuad, 0.25f, 0.4375f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::OutBack, 0.8f, 1.0464506f},    {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InBack, 0.2f, -0.0464506f},   {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.9f, 0.9755283f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " t " << c.t;
    }
    // Exact comparison: an ease a hair off 1 would leave a finished tween beside its end value.
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InBack, Ease::InOutSine}) {
        EXPECT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Evaluate(e, 1), 1.0f);
        EXPECT_EQ(Evaluate(e, 2), 1.0f);  // clamped
    }
}

TEST(TweenTiming, DefaultEaseIsOutQuadAndEndValueIsExact) {
    World world;
    GameObject* plain = world.CreateObject("plain");
    GameObject* linear = world.CreateObject("linear");
    world.tweens.LocalMoveX(plain, 8, 1);
    world.tweens.LocalMoveX(linear, 8, 1).SetEase(Ease::Linear);
    world.Step(0.25);
    EXPECT_FLOAT_EQ(plain->LocalPosition().x, 3.5f);  // 8 * OutQuad(0.25)
    EXPECT_FLOAT_EQ(linear->LocalPosition().x, 2.0f);
    // Quarter seconds are exact in binary, so four steps add up to the duration of 1 without
    // rounding.
    world.Step(0.25);
    world.Step(0.25);
    world.Step(0.25);
    EXPECT_EQ(plain->LocalPosition(), Vec3(8, 0, 0));
    EXPECT_EQ(world.tweens.ActiveCount(), 0u);
}

// A sixtieth has no exact binary form, so 18 added frames may fall a hair short of 0.3. That must
// not cost a nineteenth frame, nor may the tween end at 17, which is 0.283 s.
TEST(TweenTiming, FramesOfSixtiethsReachTheEndOnTime) {
    World world;
    GameObject* o = world.CreateObject("o");
    int completed = 0;
    world.tweens.LocalMove(o, {0.1f, 0.3f, 0}, 0.3f).OnComplete([&] { ++completed; });
    world.StepFrames(17);
    EXPECT_EQ(completed, 0);
    world.StepFrames(1);  // 18 frames are 0.3 s
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o->LocalPosition(), Vec3(0.1f, 0.3f, 0));
}

// With no object given, the tween lives by its getter and setter alone. 0.2 s is 12 frames: 11
// must not call, the twelfth must, and further frames must not call again.
TEST(TweenTiming, TargetlessFloatServesAsADelayedCall) {
    World world;
    float progress = 0;
    int calls = 0;
    world.tweens.FloatTo([&] { return progress; }, [&](float v) { progress = v; }, 1, 0.2f).OnComplete([&] {
        ++calls;
    });
    world.StepFrames(11);
    EXPECT_EQ(calls, 0);
    world.StepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(progress, 1.0f);
    world.StepFrames(5);
    EXPECT_EQ(calls, 1);
}

// The timer against the tween it stands in for: a float tween as long as the delay, whose end
// is the call. Frames of a sixtieth land on the boundary (18 of them make 0.3 s), random ones
// anywhere.
TEST(TweenTiming, DelayedCallEndsOnTheFrameATweenAsLongAsItsDelayEnds) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> anyDelay(0.0f, 1.5f), anyFrame(0.0f, 0.05f);
    std::uniform_int_distribution<int> frameCount(0, 90);
    for (int round = 0; round < 400; ++round) {
        // Even rounds pair delays of 0 to 90 whole frames with steps of a sixtieth; odd ones draw
        // both at random, and some of those (rounds 1, 15, 29 and so on) use a zero delay.
        const bool sixtieths = round % 2 == 0;
        const float delay =
            sixtieths ? static_cast<float>(frameCount(random)) / 60.0f : (round % 7 == 1 ? 0.0f : anyDelay(random));
        TweenManager tweens;
        int frame = 0, timerFrame = -1, tweenFrame = -1;
        tweens.DelayedCall(delay, [&] { timerFrame = frame; });
        tweens.FloatFromTo(0, 1, delay, [](float) {}).OnComplete([&] { tweenFrame = frame; });
        // The frame cap ends the loop if one of the two never fires, so the round fails on its
        // checks and does not hang.
        while ((timerFrame < 0 || tweenFrame < 0) && frame < 2000) {
            // Counted before the advance, so a callback in the first advance records 1. A callback
            // run at creation would record 0.
            ++frame;
            tweens.Advance(sixtieths ? 1.0f / 60.0f : anyFrame(random));
        }
        // Rules out both -1, where the tween never ended and equal frames would prove nothing, and
        // 0, an end before any advance.
        ASSERT_GE(tweenFrame, 1);
        EXPECT_EQ(timerFrame, tweenFrame) << "round " << round << " delay " << delay;
    }
}

// Two ways for a timer to go early: with its linked owner, which must silence the call, or by
// Kill(true), which must make the call at once.
TEST(TweenTiming, DelayedCallEndsWithItsLinkAndCompletesWhenKilled) {
    World world;
    GameObject* owner = world.CreateObject("owner");
    int linked = 0, killed = 0;
    world.tweens.DelayedCall(0.1f, [&] { ++linked; }).SetLink(owner);
    TweenHandle early = world.tweens.DelayedCall(5, [&] { ++killed; });
    world.Destroy(owner);
    world.StepFrames(1);
    // Runs the call now, though nearly all of the 5 s are left.
    early.Kill(true);
    EXPECT_EQ(killed, 1);
    // Twenty more frames pass well beyond the linked timer's 0.1 s, so a call that outlived its
    // owner would show.
    world.StepFrames(20);
    EXPECT_EQ(linked, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(world.tweens.ActiveCount(), 0u);
}

// The manager sweeps its list only when a tween ended or joined a sequence since its last sweep.
// Against the plain rule (after an update it holds no free-standing tween that has ended), through
// random tweens, sequences, kills between frames and from callbacks, and links that die; most
// frames see nothing end, so a missed sweep shows.
TEST(TweenTiming, EndedTweensLeaveTheManagerAtTheUpdateAfterTheyEnd) {
    std::mt19937 random(3);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    World world;
    TweenManager& tweens = world.tweens;
    std::vector<TweenHandle> handles;
    std::vector<GameObject*> owners;
    float sink = 0;
    auto make = [&] {
        // Lasts 0.2 to 2.1 s, so tweens overlap for many frames and end at scattered times.
        TweenHandle h =
            tweens.FloatFromTo(0, 1, 0.2f + static_cast<float>(pick(20)) * 0.1f, [&](float v) { sink = v; });
        handles.push_back(h);
        return h;
    };
    // Picks a random tween that is still held and not inside a sequence. Otherwise it gives an
    // empty handle, on which Kill does nothing, so callers need no check.
    auto freeStanding = [&]() -> TweenHandle {
        if (handles.empty()) return {};
        TweenHandle h = handles[pick(handles.size())];
        auto t = h.Lock();
        return t && !t->IsNested() ? h : TweenHandle();
    };
    for (int frame = 0; frame < 4000; ++frame) {
        // Seven of the forty picks act and the rest leave the frame alone.
        switch (pick(40)) {
            case 0: make(); break;
            case 1: {
                Sequence s = tweens.CreateSequence();
                handles.push_back(s);
                // The two members also stand in handles, but being nested they are left out of the
                // check below; the sequence itself is checked.
                s.Append(make()).Join(make());
                break;
            }
            case 2: freeStanding().Kill(pick(2) == 0); break;
            // The victim is picked when the callback runs, so a tween can be ended in the middle
            // of the manager's own pass.
            case 3: make().OnComplete([&] { freeStanding().Kill(); }); break;
            // Makes a tween during an advance, up to 1.45 s later. The timer's own handle is not
            // kept, so only the tween it makes is checked.
            case 4: tweens.DelayedCall(static_cast<float>(pick(30)) * 0.05f, [&] { make(); }); break;
            case 5: {
                GameObject* owner = world.CreateObject("owner");
                owners.push_back(owner);
                make().SetLink(owner);
                break;
            }
            case 6:
                if (!owners.empty()) {
                    size_t i = pick(owners.size());
                    world.Destroy(owners[i]);
                    // The pointer must go with the object, or a later pick would destroy it a
                    // second time.
                    owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(i));
                }
                break;
            default: break;
        }
        world.Step(1.0 / 60);
        for (const TweenHandle& h : handles) {
            // An empty Lock means the manager has let the tween go, which is fine at any time; one
            // still held after the step must not have ended.
            auto t = h.Lock();
            if (t && !t->IsNested()) {
                ASSERT_FALSE(t->IsFinished()) << "frame " << frame;
            }
        }
        // Drops dead handles so that random picks keep landing on live tweens and the list does
        // not grow for 4000 frames.
        std::erase_if(handles, [](const TweenHandle& h) { return !h.Lock(); });
    }
}

// Even with no duration, the work waits for an update: the handle is active until then, and the
// value, the completion and the end all come in that one frame.
TEST(TweenTiming, ZeroDurationJumpsToTheEndOnItsFirstUpdate) {
    World world;
    GameObject* o = world.CreateObject("o");
    int completed = 0;
    TweenHandle h = world.tweens.LocalMove(o, {3, 4, 0}, 0).OnComplete([&] { ++completed; });
    EXPECT_EQ(o->LocalPosition(), Vec3());  // nothing happens at creation
    EXPECT_TRUE(h.IsActive());
    world.StepFrames(1);
    EXPECT_EQ(o->LocalPosition(), Vec3(3, 4, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    world.StepFrames(2);
    EXPECT_EQ(completed, 1);
}

TEST(TweenTiming, StartValueIsReadAtTheFirstUpdateAfterTheDelay) {
    World world;
    GameObject* now = world.CreateObject("now");
    GameObject* later = world.CreateObject("later");
    world.tweens.MoveX(now, 10, 1).SetEase(Ease::Linear);
    world.tweens.MoveX(later, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    now->SetPosition({6, 0, 0});  // moved after creation, before the frame's tween update
    world.Step(0.25);
    // A quarter of the way from 6 to 10 is 7; a start read at creation would give 2.5.
    EXPECT_FLOAT_EQ(now->Position().x, 7.0f);
    EXPECT_FLOAT_EQ(later->Position().x, 0.0f);  // still waiting
    later->SetPosition({4, 1, 0});
    // The second quarter uses up the delay exactly, leaving no time to move, so x stays at 4. The
    // next quarter gives 4 + 6 * 0.25 = 5.5.
    world.Step(0.25);  // the delay ends: the start is x = 4
    EXPECT_FLOAT_EQ(later->Position().x, 4.0f);
    world.Step(0.25);
    EXPECT_FLOAT_EQ(later->Position().x, 5.5f);
    EXPECT_FLOAT_EQ(later->Position().y, 1.0f);  // MoveX leaves y alone
}

// The update callback sees the value already written. After 0.25 of 0.5 s the default ease gives
// OutQuad(0.5) = 0.75; the second step ends the tween, and the third must add nothing to the log.
TEST(TweenCallbacks, ValueThenUpdateThenCompleteOnce) {
    World world;
    std::vector<std::string> log;
    float value = 0;
    world.tweens
        .FloatFromTo(0, 1, 0.5f,
                     [&](float v) {
                         value = v;
                         log.push_back("set");
                     })
        .OnUpdate([&] { log.push_back("update " + std::to_string(value)); })
        .OnComplete([&] { log.push_back("complete"); });
    world.Step(0.25);
    world.Step(0.25);
    world.Step(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"set", "update 0.750000", "set", "update 1.000000", "complete"}));
    EXPECT_EQ(world.tweens.ActiveCount(), 0u);
}

TEST(TweenCallbacks, IntCounterAndFadeKeepTheirRules) {
    World world;
    int shown = 500;
    world.tweens.IntTo([&] { return shown; }, [&](int v) { shown = v; }, 600, 1).SetEase(Ease::Linear);
    Color color{0.2f, 0.4f, 0.6f, 1};
    world.tweens.Fade([&] { return color; }, [&](Color c) { color = c; }, 0, 1).SetEase(Ease::Linear);
    world.Step(0.25);
    // 500 + 100 * 0.25 = 525.
    EXPECT_EQ(shown, 525);
    EXPECT_FLOAT_EQ(color.a, 0.75f);
    // Changed midway: a fade that wrote back the colour it first read would return red to 0.2.
    color.r = 0.9f;  // a fade leaves the other channels as they are
    world.StepSeconds(1);
    EXPECT_EQ(shown, 600);
    EXPECT_EQ(color, (Color{0.9f, 0.4f, 0.6f, 0}));
}

TEST(TweenTargets, DestroyedTargetEndsWithoutFurtherCallbacks) {
    World world;
    GameObject* o = world.CreateObject("o");
    GameObject* owner = world.CreateObject("owner");
    int updates = 0, completes = 0, linkedUpdates = 0;
    TweenHandle move = world.tweens.LocalMoveX(o, 5, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    // A null setter is allowed: the tween then only keeps time and runs its callbacks.
    TweenHandle linked = world.tweens.FloatFromTo(0, 1, 1, nullptr).SetLink(owner).OnUpdate([&] { ++linkedUpdates; });
    world.StepFrames(1);
    EXPECT_EQ(updates, 1);
    world.Destroy(o);
    world.Destroy(owner);
    // Checked before any step, so the handle must notice the dead object by itself and not wait
    // for the manager's next update.
    EXPECT_FALSE(move.IsActive());  // at once, like every reference to the object
    EXPECT_FALSE(linked.IsActive());
    world.StepSeconds(2);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(linkedUpdates, 1);
    move.Kill(true);  // a handle to an ended tween is harmless
    EXPECT_EQ(completes, 0);

    // Destroyed by its own on-update on the last frame: no on-complete.
    GameObject* self = world.CreateObject("self");
    // With zero duration the first update is also the last, so the object dies between the update
    // callback and the completion that would follow it.
    world.tweens.LocalMoveX(self, 1, 0).OnUpdate([&] { world.Destroy(self); }).OnComplete([&] { ++completes; });
    world.StepFrames(1);
    EXPECT_EQ(completes, 0);
}

TEST(TweenTargets, MissingTargetWarnsAndGivesAnEmptyHandle) {
    World world;
    LogCapture capture;
    // The chained OnComplete lands on an empty handle and must be harmless, so a call chain needs
    // no check after a missing target.
    TweenHandle h = world.tweens.Move(nullptr, {1, 1, 0}, 1).OnComplete([] {});
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "tween Move: the target object is missing"));
    world.StepFrames(1);
}

TEST(TweenCallbacks, CallbacksMayMakeAndEndTweensDuringTheAdvance) {
    World world;
    GameObject* o = world.CreateObject("o");
    float later = -1;
    int victimUpdates = 0;
    TweenHandle victim;
    TweenHandle spawned;
    // Relies on tweens advancing in the order they were made: this one ends in the first step,
    // before the victim's turn. The lambda holds victim by reference, so the assignment further
    // down is in place when it runs.
    world.tweens.FloatFromTo(0, 1, 0, nullptr).OnComplete([&] {
        victim.Kill();
        spawned = world.tweens.FloatTo([] { return 2.0f; }, [&](float v) { later = v; }, 4, 1).SetEase(Ease::Linear);
    });
    victim = world.tweens.LocalMoveX(o, 3, 1).OnUpdate([&] { ++victimUpdates; });
    world.Step(0.25);
    EXPECT_EQ(victimUpdates, 0);  // killed before its turn
    EXPECT_EQ(later, -1);         // made during the advance: first update next frame
    world.Step(0.25);
    // Starts at the getter's 2 and goes to 4 in one second: 2 + 2 * 0.25 = 2.5.
    EXPECT_FLOAT_EQ(later, 2.5f);

    // Everything ended from inside a callback, mid-advance.
    int after = 0;
    // KillAll runs while the manager is walking its tweens. The one made after this must not get
    // its turn, and the one left from above must end too.
    world.tweens.FloatFromTo(0, 1, 1, nullptr).OnUpdate([&] { world.tweens.KillAll(); });
    world.tweens.FloatFromTo(0, 1, 1, nullptr).OnUpdate([&] { ++after; });
    world.Step(0.25);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(world.tweens.ActiveCount(), 0u);
    EXPECT_FALSE(spawned.IsActive());
}

TEST(TweenCallbacks, KillWithCompleteJumpsToTheEnd) {
    World world;
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    int completes = 0;
    TweenHandle ta = world.tweens.LocalMoveY(a, 2, 1).OnComplete([&] { ++completes; });
    TweenHandle tb = world.tweens.LocalMoveY(b, 2, 1).OnComplete([&] { ++completes; });
    world.Step(0.25);
    // Kill(true) writes the end value and runs the completion at once. Plain Kill leaves b where
    // it stood, at 2 * OutQuad(0.25) = 0.875, and runs no callback.
    ta.Kill(true);
    tb.Kill();
    EXPECT_FLOAT_EQ(a->LocalPosition().y, 2.0f);
    EXPECT_EQ(completes, 1);
    world.StepSeconds(1);
    EXPECT_EQ(completes, 1);
    EXPECT_LT(b->LocalPosition().y, 2.0f);
    // Returns how many tweens it ended; a's only one is already gone.
    EXPECT_EQ(world.tweens.KillTweensOf(a), 0);
}

TEST(TweenCallbacks, AThrowingCallbackStopsOnlyItsTween) {
    World world;
    LogCapture capture;
    int others = 0;
    world.tweens.FloatFromTo(0, 1, 1, nullptr).OnUpdate([] { throw std::runtime_error("label gone"); });
    world.tweens.FloatFromTo(0, 1, 1, nullptr).OnUpdate([&] { ++others; });
    world.StepFrames(2);
    // The thrower comes first, so two updates here show that the exception neither cut the first
    // frame short nor disturbed the second.
    EXPECT_EQ(others, 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "tween stopped by an exception: label gone"));
    // Only the healthy tween is left; the thrower is dropped and does not throw again in later
    // frames.
    EXPECT_EQ(world.tweens.ActiveCount(), 1u);
}

}  // namespace
}  // namespace snackboard
