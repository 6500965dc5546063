// UiAnimation states: Popup overshoots, Hide deactivates, Shake returns to rest, restarts, clones.
#include "engine/ui_animation.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {
namespace {

// Runs a UiAnimation on one object through stepped world time and checks the object's scale,
// rotation and active flag along the way. Play takes effect at once, so start poses are read
// straight after it, and StepSeconds then moves the tweens on. Members initialise in declaration
// order, so the world must stay first: the object is made from it and the component from the
// object.
struct Fixture {
    World world;
    GameObject* object = world.CreateObject("bar");
    UiAnimation* anim = object->AddComponent<UiAnimation>();
};

TEST(UiAnimationStates, PopupGrowsFromZeroWithOvershoot) {
    Fixture f;
    f.anim->Play("Popup");
    EXPECT_EQ(f.object->LocalScale(), Vec3(0, 0, 0));
    EXPECT_TRUE(f.anim->IsPlaying("Popup"));
    EXPECT_FALSE(f.anim->IsPlaying("Hide"));
    // The first 0.2 s lands after the scale has passed 1 but before it settles. The second brings
    // the total to 0.4 s, when the popup must have ended on exactly 1.
    f.world.StepSeconds(0.2);
    EXPECT_GT(f.object->LocalScale().x, 1.0f);  // OutBack
    f.world.StepSeconds(0.2);
    EXPECT_EQ(f.object->LocalScale(), Vec3::One());
    EXPECT_FALSE(f.anim->IsPlaying());
}

TEST(UiAnimationStates, HideShrinksThenDeactivatesAndPopupShowsAgain) {
    Fixture f;
    f.anim->Play("Hide");
    f.world.StepSeconds(0.5);
    EXPECT_EQ(f.object->LocalScale(), Vec3(0, 0, 0));
    EXPECT_FALSE(f.object->ActiveSelf());
    f.anim->Play("Popup");
    EXPECT_TRUE(f.object->ActiveSelf());
    f.world.StepSeconds(0.5);
    EXPECT_EQ(f.object->LocalScale(), Vec3::One());
}

TEST(UiAnimationStates, ShakeRestartsFromRestAndEndsThere) {
    Fixture f;
    // A rest angle other than 0 tells a return to the starting rotation apart from a plain reset.
    f.object->SetLocalRotation(5);
    f.anim->Play("Shake");
    f.world.StepSeconds(0.1);
    EXPECT_NE(f.object->LocalRotation(), 5.0f);
    f.anim->Play("Shake");  // from the beginning: back to rest first
    EXPECT_EQ(f.object->LocalRotation(), 5.0f);
    f.world.StepSeconds(0.1);
    f.anim->PlayIfNotPlaying("Shake");  // carries on
    EXPECT_NE(f.object->LocalRotation(), 5.0f);
    f.world.StepSeconds(1);
    EXPECT_FALSE(f.anim->IsPlaying("Shake"));
    EXPECT_EQ(f.object->LocalRotation(), 5.0f);
}

TEST(UiAnimationStates, PlayIfNotPlayingStartsWhenIdleAndCutShortRestoresThePose) {
    Fixture f;
    f.anim->PlayIfNotPlaying("Popup");
    EXPECT_TRUE(f.anim->IsPlaying("Popup"));
    f.world.StepSeconds(0.1);
    float grown = f.object->LocalScale().x;
    f.anim->PlayIfNotPlaying("Popup");
    // No time passes between the two reads, so an equal scale shows the popup was left running. A
    // restart would give 0, as the Play below does.
    EXPECT_EQ(f.object->LocalScale().x, grown);
    f.anim->Play("Popup");
    EXPECT_EQ(f.object->LocalScale().x, 0.0f);

    f.anim->Play("Hide");  // cuts the popup short: the pose it started from comes back
    EXPECT_EQ(f.object->LocalScale(), Vec3::One());
    f.anim->Stop();
    EXPECT_EQ(f.object->LocalScale(), Vec3::One());
    EXPECT_FALSE(f.anim->IsPlaying());
    // The same 0.5 s is enough for an uninterrupted Hide to finish and deactivate the object.
    f.world.StepSeconds(0.5);
    EXPECT_TRUE(f.object->ActiveSelf());  // the stopped hide never deactivates
}

TEST(UiAnimationStates, UnknownStateWarnsAndLeavesTheRunningOne) {
    Fixture f;
    LogCapture capture;
    f.anim->Play("Popup");
    f.anim->Play("Wobble");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "UiAnimation on bar: no state named \"Wobble\""));
    EXPECT_TRUE(f.anim->IsPlaying("Popup"));
}

TEST(UiAnimationStates, CustomStatesAndClonesAnimateTheirOwnObject) {
    Fixture f;
    // The callback works on the owner it is handed and captures nothing, so the state also suits a
    // clone.
    f.anim->SetState(
        "Slide", [](GameObject& owner, TweenManager& tweens) { return tweens.LocalMoveY(&owner, 3, 0.2f); },
        UiAnimation::kPosition);
    f.anim->Play("Slide");
    GameObject* clone = f.world.Instantiate(*f.object);
    auto* cloneAnim = clone->GetComponent<UiAnimation>();
    ASSERT_NE(cloneAnim, nullptr);
    EXPECT_FALSE(cloneAnim->IsPlaying());  // what plays is not copied
    cloneAnim->Play("Slide");
    // Destroying the original before any step shows that the clone's slide does not depend on it.
    f.world.Destroy(f.object);
    EXPECT_FALSE(f.anim->IsPlaying());
    f.world.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(clone->LocalPosition().y, 3.0f);
}

}  // namespace
}  // namespace snackboard
