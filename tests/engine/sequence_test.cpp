// Sequences: Append, Join, interval and callback timing; nested start values and targets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {
namespace {

// Drives tween sequences by stepping a World by hand, then checks object transforms, the order and
// times of callbacks, and how many tweens are still active. Timeline pairs a world with an event
// log: callbacks made by Note append to it while the world steps, and a test reads the log
// afterwards. Tests about killing, nesting and target state use a bare World and read the objects
// or handles instead.
struct Timeline {
    World world;
    std::vector<std::pair<double, std::string>> events;
    // The clock is read when the returned callback runs, not when Note is called. The callback
    // holds this, so the Timeline must stay in place and outlive the tweens that carry it.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.emplace_back(world.time.now, what); };
    }
};

TEST(TweenSequence, AppendJoinIntervalAndCallbackPlaceItemsInTime) {
    Timeline t;
    GameObject* o = t.world.CreateObject("o");
    TweenManager& tw = t.world.tweens;
    Sequence s = tw.CreateSequence();
    // Resulting layout: moveX 0 to 0.5 s, scale 0 to 0.25 s beside it, a gap until 1.0 s, the
    // callback at 1.0 s, then moveY 1.0 to 1.5 s.
    s.Append(tw.LocalMoveX(o, 1, 0.5f).SetEase(Ease::Linear).OnComplete(t.Note("moveX")))
        .Join(tw.Scale(o, 2, 0.25f).SetEase(Ease::Linear).OnComplete(t.Note("scale")))
        .AppendInterval(0.5f)
        .AppendCallback(t.Note("call"))
        .Append(tw.LocalMoveY(o, 1, 0.5f).SetEase(Ease::Linear).OnComplete(t.Note("moveY")))
        .OnComplete(t.Note("sequence"));
    // 0.5 + 0.5 + 0.5: the joined scale ends inside moveX and adds no length.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

    t.world.Step(0.25);
    EXPECT_FLOAT_EQ(o->LocalPosition().x, 0.5f);  // the sequence itself runs linearly
    t.world.Step(0.25);
    o->SetLocalPosition({1, 5, 0});  // moveY has not started: it reads y = 5 when reached
    t.world.Step(0.25);
    t.world.Step(0.25);
    EXPECT_FLOAT_EQ(o->LocalPosition().y, 5.0f);
    t.world.Step(0.25);
    // Halfway from the late start value 5 to the target 1: 5 + (1 - 5) * 0.5 = 3.
    EXPECT_FLOAT_EQ(o->LocalPosition().y, 3.0f);
    t.world.Step(0.25);
    // One step past the end at 1.5 s, which must add no further events.
    t.world.Step(0.25);

    using E = std::pair<double, std::string>;
    // Times compare exactly because multiples of 0.25 have exact binary values. At 1.5 s the last
    // tween reports before the sequence does.
    EXPECT_EQ(t.events,
              (std::vector<E>{{0.25, "scale"}, {0.5, "moveX"}, {1.0, "call"}, {1.5, "moveY"}, {1.5, "sequence"}}));
    EXPECT_EQ(o->LocalPosition(), Vec3(1, 1, 0));
    EXPECT_EQ(tw.ActiveCount(), 0u);
}

TEST(TweenSequence, JoinAfterAnIntervalStartsWithTheInterval) {
    Timeline t;
    GameObject* o = t.world.CreateObject("o");
    TweenManager& tw = t.world.tweens;
    tw.CreateSequence()
        .Append(tw.LocalMoveX(o, 1, 0.5f).OnComplete(t.Note("first")))
        .AppendInterval(0.5f)
        .Join(tw.LocalMoveY(o, 1, 0.25f).OnComplete(t.Note("joined")));
    t.world.StepFrames(60);
    ASSERT_EQ(t.events.size(), 2u);
    EXPECT_EQ(t.events[0].second, "first");
    EXPECT_EQ(t.events[1].second, "joined");
    // The join starts at 0.5 s with the interval, not at its end, so it finishes at 0.5 + 0.25 =
    // 0.75 s, give or take one frame.
    EXPECT_NEAR(t.events[1].first, 0.75, 1.0 / 60 + 1e-6);
}

TEST(TweenSequence, CallbackOnlySequenceRunsOnItsFirstUpdate) {
    Timeline t;
    t.world.tweens.CreateSequence().AppendCallback(t.Note("call")).OnComplete(t.Note("done"));
    t.world.StepFrames(1);
    // The sequence has no length, so a single frame must both run the callback and complete it, in
    // that order.
    ASSERT_EQ(t.events.size(), 2u);
    EXPECT_EQ(t.events[0].second, "call");
    EXPECT_EQ(t.events[1].second, "done");
}

TEST(TweenSequence, NestedTweensAreDrivenOnlyByTheirSequence) {
    World world;
    GameObject* o = world.CreateObject("o");
    TweenHandle inner = world.tweens.LocalMoveX(o, 4, 1).SetEase(Ease::Linear);
    Sequence s = world.tweens.CreateSequence().AppendInterval(1).Append(inner);
    world.Step(0.25);
    // Running on its own, the linear tween would already be at 4 * 0.25 = 1.
    EXPECT_EQ(o->LocalPosition().x, 0.0f);  // waits for its place in the sequence
    EXPECT_TRUE(inner.IsActive());
    LogCapture capture;
    inner.Kill();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Kill ignored"));
    // Only 0.25 s of the leading 1 s interval has passed, yet completing still carries the
    // unstarted tween to its end value.
    s.Kill(true);  // completing the sequence completes what is inside
    EXPECT_EQ(o->LocalPosition().x, 4.0f);
    EXPECT_FALSE(inner.IsActive());
}

// Killed before its first update, a sequence takes its tweens with it, even with a running tween
// standing between it and them in the manager's list.
TEST(TweenSequence, KilledBeforeItsFirstUpdateItsTweensNeverPlay) {
    World world;
    GameObject* inside = world.CreateObject("inside");
    GameObject* beside = world.CreateObject("beside");
    TweenManager& tw = world.tweens;
    // Creation order matters here: the sequence first, then the unrelated tween, then the child.
    Sequence s = tw.CreateSequence();
    tw.LocalMoveX(beside, 5, 0.5f);
    TweenHandle child = tw.LocalMoveX(inside, 10, 0.5f);
    s.Append(child);
    s.Kill();
    // At 60 frames a second this is about 0.67 s, longer than either 0.5 s tween, so a surviving
    // child would show up as movement.
    world.StepFrames(40);
    EXPECT_EQ(inside->LocalPosition(), Vec3());
    EXPECT_EQ(beside->LocalPosition(), Vec3(5, 0, 0));
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(tw.ActiveCount(), 0u);
}

TEST(TweenSequence, DestroyedNestedTargetEndsTheSequenceSilently) {
    Timeline t;
    GameObject* icon = t.world.CreateObject("icon");
    TweenManager& tw = t.world.tweens;
    tw.CreateSequence()
        .Append(tw.Scale(icon, 1.3f, 0.3f))
        .AppendInterval(0.5f)
        .Append(tw.Path(icon, {{0, 0, 0}, {3, 3, 0}}, 0.6f))
        .AppendCallback(t.Note("call"))
        .OnComplete(t.Note("done"));
    // Stops inside the interval, which spans 0.3 to 0.8 s, so the icon is destroyed while none of
    // its tweens is running.
    t.world.StepSeconds(0.5);
    t.world.Destroy(icon);
    // Runs well past the planned end at 1.4 s; neither the callback nor the completion may fire,
    // although neither uses the icon.
    t.world.StepSeconds(2);
    EXPECT_TRUE(t.events.empty());
    EXPECT_EQ(tw.ActiveCount(), 0u);
}

TEST(TweenSequence, FlyingIconMovesThenFollowsAPathFromWhereItArrived) {
    World world;
    GameObject* icon = world.CreateObject("icon");
    icon->SetLocalScale({0, 0, 0});
    TweenManager& tw = world.tweens;
    const Vec3 q{2, -1, 0}, target{5, 4, 0};
    bool destroyed = false;
    tw.CreateSequence()
        .Append(tw.Scale(icon, 1.3f, 0.3f).SetEase(Ease::OutBack))
        .Join(tw.Move(icon, q, 0.3f).SetEase(Ease::OutBack))
        .AppendInterval(0.5f)
        .Append(tw.Path(icon, {q, target}, 0.6f, 10))
        .Join(tw.Scale(icon, 0.3f, 0.6f))
        .AppendCallback([&] {
            destroyed = true;
            // Destroys the target from inside the sequence's own callback, so the icon pointer
            // must not be used after this.
            world.Destroy(icon);
        });
    world.StepSeconds(0.5);
    // OutBack overshoots on the way, but the move and scale ended at 0.3 s and must rest exactly
    // on their targets.
    EXPECT_EQ(icon->Position(), q);
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.3f);
    world.StepSeconds(0.4);  // 0.9 s: on the path, near its start
    EXPECT_LT(Distance(icon->Position(), q), Distance(q, target) / 2);
    world.StepSeconds(0.5);  // 1.4 s
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace snackboard
