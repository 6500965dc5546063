// FramePacer on a fake clock: timed waits to 60 fps, no debt after a slow frame, vsync trust and distrust.
#include "platform/sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"

namespace snackboard {
namespace {

// Runs the pacer on a clock the fixture owns, so no test really waits. The pacer gets two
// functions: one reads clock, the other records the requested sleep and moves clock on by it. A
// test adds its frame's work to clock, calls EndFrame, and checks the frame time returned and the
// sleeps recorded. The first EndFrame only sets the starting point.
class FramePacerTest : public ::testing::Test {
protected:
    double clock = 100;
    std::vector<double> sleeps;
    FramePacer pacer{[this] { return clock; },
                     [this](double s) {
                         sleeps.push_back(s);
                         clock += s;
                     }};
    static constexpr double kFrame = 1.0 / 60;
};

TEST_F(FramePacerTest, WithoutVsyncEachFrameIsHeldToItsSlot) {
    EXPECT_EQ(pacer.EndFrame(), 0);
    for (int i = 0; i < 5; ++i) {
        clock += 0.004;  // the frame's own work
        EXPECT_NEAR(pacer.EndFrame(), kFrame, 1e-9);
    }
    // Five sleeps for six EndFrame calls: the first had no earlier frame to measure from.
    ASSERT_EQ(sleeps.size(), 5u);
    EXPECT_NEAR(sleeps.back(), kFrame - 0.004, 1e-9);
}

TEST_F(FramePacerTest, ASlowFrameIsNotMadeUpByRushingTheNextOnes) {
    pacer.EndFrame();
    clock += 0.1;
    EXPECT_NEAR(pacer.EndFrame(), 0.1, 1e-9);
    sleeps.clear();
    clock += 0.002;
    EXPECT_NEAR(pacer.EndFrame(), kFrame, 1e-9);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(sleeps[0], kFrame - 0.002, 1e-9);
}

TEST_F(FramePacerTest, WorkingVsyncIsLeftToPaceTheLoop) {
    pacer.SetVsync(true);
    pacer.EndFrame();
    // Twice the probe length, so the verdict on vsync is also tested after probing ends.
    for (int i = 0; i < FramePacer::kProbeFrames * 2; ++i) {
        clock += kFrame;  // presenting waited for the screen
        pacer.EndFrame();
    }
    EXPECT_TRUE(sleeps.empty());
    EXPECT_FALSE(pacer.UsesTimedWaits());
}

TEST_F(FramePacerTest, ASplashOfAHundredFramesLastsItsTimeWhateverTheDriver) {
    // 100 frames at 60 fps, while vsync is on but returns at once: about 1.67 s, not a rush
    // through the probe.
    pacer.SetVsync(true);
    pacer.EndFrame();
    const double start = clock;
    for (int i = 0; i < 100; ++i) {
        clock += 0.0005;
        pacer.EndFrame();
    }
    EXPECT_NEAR(clock - start, 100 * kFrame, FramePacer::kProbeFrames * FramePacer::kProbeSlackSeconds + 1e-6);
}

TEST_F(FramePacerTest, VsyncThatDoesNotWaitFallsBackToTimedWaits) {
    LogCapture capture;
    pacer.SetVsync(true);
    pacer.EndFrame();
    // Every frame keeps about its slot, the probed ones too: the splash counts frames.
    for (int i = 0; i < FramePacer::kProbeFrames + 3; ++i) {
        clock += 0.001;
        EXPECT_NEAR(pacer.EndFrame(), kFrame, FramePacer::kProbeSlackSeconds + 1e-9) << "frame " << i;
    }
    EXPECT_TRUE(pacer.UsesTimedWaits());
    EXPECT_EQ(sleeps.size(), FramePacer::kProbeFrames + 3u);
    EXPECT_TRUE(capture.Contains("vsync does not pace frames"));
}

TEST_F(FramePacerTest, TheTargetRateSetsTheSlot) {
    pacer.SetTargetFrameRate(30);
    pacer.EndFrame();
    EXPECT_NEAR(pacer.EndFrame(), 1.0 / 30, 1e-9);
    pacer.SetTargetFrameRate(0);  // refused as 1 fps rather than dividing by zero
    // The slot already under way keeps its 1/30 s, so the new rate shows one call later.
    EXPECT_NEAR(pacer.EndFrame(), 1.0 / 30, 1e-9);
    EXPECT_NEAR(pacer.EndFrame(), 1.0, 1e-9);
}

}  // namespace
}  // namespace snackboard
