// PointerRouter: HiDPI scaling, the first finger only, mouse and touch not mixing, cancel on focus loss.
#include "platform/sdl/pointer_router.h"

#include <gtest/gtest.h>

#include "engine/input.h"

namespace snackboard {
namespace {

// Sends mouse and finger events to a PointerRouter and checks what Input reports once the next
// frame begins. Events are queued, so a test must call Frame() before it looks at Input. Mouse
// positions are multiplied by the pixel ratio, finger positions are fractions multiplied by the
// drawable size. Whichever source starts a press owns it until release or cancel, and events from
// other sources are ignored meanwhile.
class PointerRouterTest : public ::testing::Test {
protected:
    // Applies what the router queued, as the world does at frame start.
    void Frame() { input.BeginFrame(); }

    // Declared before router, which writes into it, so it is built first and destroyed last.
    Input input;
    PointerRouter router{input};
};

TEST_F(PointerRouterTest, MousePositionsAreScaledToDrawablePixels) {
    router.SetPixelRatio({2, 2});
    router.MouseDown({100, 50});
    Frame();
    EXPECT_TRUE(input.RawDown());
    EXPECT_EQ(input.PressPosition(), (Vec2{200, 100}));
    router.MouseMove({110, 60});
    Frame();
    EXPECT_TRUE(input.RawHeld());
    EXPECT_EQ(input.MousePosition(), (Vec2{220, 120}));
    router.MouseUp({120, 70});
    Frame();
    EXPECT_TRUE(input.RawUp());
    EXPECT_EQ(input.MousePosition(), (Vec2{240, 140}));
}

TEST_F(PointerRouterTest, UnusableRatiosAreIgnored) {
    router.SetPixelRatio({2, 2});
    // One bad component rejects the whole pair. Had the usable half of {0, 1} been taken, the y
    // below would be 10 and not 20.
    for (Vec2 bad : {Vec2{0, 1}, Vec2{1, -1}, Vec2{std::nanf(""), 1}, Vec2{1, INFINITY}}) router.SetPixelRatio(bad);
    router.MouseMove({10, 10});
    Frame();
    EXPECT_EQ(input.MousePosition(), (Vec2{20, 20}));
}

TEST_F(PointerRouterTest, OnlyTheFirstFingerDrivesThePointerUntilItLifts) {
    router.SetDrawableSize({1080, 1920});
    // 0.5 of 1080 and 0.25 of 1920 give the pixel (540, 480).
    router.FingerDown(7, {0.5f, 0.25f});
    router.FingerDown(8, {0.1f, 0.1f});
    Frame();
    EXPECT_TRUE(input.RawDown());
    EXPECT_EQ(input.PressPosition(), (Vec2{540, 480}));

    // Finger 8 went down while 7 held the pointer, so neither its moves nor its lift count, and
    // the mouse is shut out as well.
    router.FingerMove(8, {0.9f, 0.9f});
    router.FingerUp(8, {0.9f, 0.9f});
    router.MouseDown({1, 1});
    router.MouseMove({2, 2});
    Frame();
    EXPECT_TRUE(input.RawHeld());
    EXPECT_FALSE(input.RawUp());
    EXPECT_EQ(input.MousePosition(), (Vec2{540, 480}));

    router.FingerMove(7, {0.25f, 0.5f});
    router.FingerUp(7, {0.25f, 0.5f});
    Frame();
    EXPECT_TRUE(input.RawUp());
    EXPECT_EQ(input.MousePosition(), (Vec2{270, 960}));

    // The next finger, whichever it is, starts a new press.
    router.FingerDown(8, {0, 0});
    Frame();
    EXPECT_TRUE(input.RawDown());
}

TEST_F(PointerRouterTest, TouchIsIgnoredDuringAMousePress) {
    router.SetDrawableSize({1080, 1920});
    router.MouseDown({10, 10});
    router.FingerDown(1, {0.5f, 0.5f});
    router.FingerUp(1, {0.5f, 0.5f});
    Frame();
    EXPECT_TRUE(input.RawHeld());
    EXPECT_FALSE(input.RawUp());
    EXPECT_EQ(input.MousePosition(), (Vec2{10, 10}));
}

TEST_F(PointerRouterTest, CancelReleasesAHeldPressWhereItWasAndIsHarmlessOtherwise) {
    router.Cancel();
    Frame();
    EXPECT_FALSE(input.RawUp());

    router.MouseDown({30, 40});
    router.MouseMove({35, 45});
    Frame();
    router.Cancel();
    // The router lets go at once, but Input sees the release only at the next frame, at the last
    // position (35, 45).
    EXPECT_FALSE(router.IsHeld());
    Frame();
    EXPECT_TRUE(input.RawUp());
    EXPECT_EQ(input.MousePosition(), (Vec2{35, 45}));
    // The button's own release after the cancel is not a second release.
    router.MouseUp({50, 50});
    Frame();
    EXPECT_FALSE(input.RawUp());
}

}  // namespace
}  // namespace snackboard
