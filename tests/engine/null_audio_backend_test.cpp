// Silent audio: what was played where and when, and how long each channel counts as playing.
#include "engine/null_audio_backend.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace snackboard {
namespace {

constexpr AudioChannel kGeneral = 0;
constexpr AudioChannel kUi = 1;

// Time is a plain number that the tests set by hand, so clips end without any waiting.
class NullAudioBackendTest : public ::testing::Test {
protected:
    // The backend gets a function that reads the member on each call, so assigning to it moves the
    // backend's clock at once.
    NullAudioBackendTest() : audio([this] { return now; }) {
        audio.AddClip("food_down", 0.5);
        audio.AddClip("ui_click");
        audio.AddClip("music");
    }

    // Declared before the backend, so it is already 0 if the clock is read while the backend is
    // built.
    double now = 0;
    NullAudioBackend audio;
};

TEST_F(NullAudioBackendTest, OneShotPlaysForItsLength) {
    now = 2.0;
    audio.PlayOnce(kGeneral, "food_down");
    now = 2.49;
    EXPECT_TRUE(audio.IsPlaying(kGeneral));
    // The end is exclusive: 2.0 + 0.5 = 2.5, so the clip plays at 2.49 and is over at exactly 2.5.
    now = 2.5;
    EXPECT_FALSE(audio.IsPlaying(kGeneral));
    EXPECT_EQ(audio.PlayingClip(kGeneral), "");

    now = 3.0;
    audio.PlayOnce(kUi, "ui_click");  // default length, 1 s
    now = 3.99;
    EXPECT_TRUE(audio.IsPlaying(kUi));
    now = 4.0;
    EXPECT_FALSE(audio.IsPlaying(kUi));

    ASSERT_EQ(audio.Plays().size(), 2u);
    EXPECT_EQ(audio.Plays()[0].channel, kGeneral);
    EXPECT_EQ(audio.Plays()[0].clip, "food_down");
    EXPECT_FALSE(audio.Plays()[0].loop);
    EXPECT_EQ(audio.Plays()[0].time, 2.0);
    EXPECT_EQ(audio.Plays()[1].time, 3.0);
}

TEST_F(NullAudioBackendTest, WithoutRecordingChannelsStillPlayButNothingIsKept) {
    audio.SetRecordingPlays(false);
    // All start at time 0 on one channel, each replacing the one before, so the last ends at 0.5
    // and the channel is idle at 0.6.
    for (int i = 0; i < 1000; ++i) audio.PlayOnce(kGeneral, "food_down");
    audio.PlayLoop(kUi, "music");
    EXPECT_TRUE(audio.Plays().empty());
    EXPECT_EQ(audio.PlayingClip(kGeneral), "food_down");
    now = 0.6;
    EXPECT_FALSE(audio.IsPlaying(kGeneral));
    EXPECT_TRUE(audio.IsPlaying(kUi));
}

TEST_F(NullAudioBackendTest, NewSoundCutsOnlyItsOwnChannel) {
    audio.PlayOnce(kGeneral, "ui_click");
    audio.PlayOnce(kUi, "ui_click");
    now = 0.2;
    audio.PlayOnce(kGeneral, "food_down");
    EXPECT_EQ(audio.PlayingClip(kGeneral), "food_down");
    now = 0.8;  // the cut clip would have run to 1.0; the new one ended at 0.7
    EXPECT_FALSE(audio.IsPlaying(kGeneral));
    EXPECT_TRUE(audio.IsPlaying(kUi));
}

TEST_F(NullAudioBackendTest, LoopPlaysUntilStopped) {
    audio.PlayLoop(kGeneral, "music");
    // Far past any clip length used here, so only the loop can keep the channel playing.
    now = 1000;
    EXPECT_TRUE(audio.IsPlaying(kGeneral));
    EXPECT_TRUE(audio.Plays().back().loop);
    audio.Stop(kGeneral);
    EXPECT_FALSE(audio.IsPlaying(kGeneral));
    audio.Stop(kUi);  // idle channel: nothing happens
    EXPECT_FALSE(audio.IsPlaying(kUi));
}

TEST_F(NullAudioBackendTest, UnknownClipLeavesTheChannelAsItWas) {
    audio.PlayLoop(kGeneral, "music");
    LogCapture capture;
    audio.PlayOnce(kGeneral, "nope");
    // The refused clip neither cuts the music nor adds a play: the one entry is the loop's.
    EXPECT_EQ(audio.PlayingClip(kGeneral), "music");
    EXPECT_EQ(audio.Plays().size(), 1u);
    EXPECT_FALSE(audio.HasClip("nope"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no clip named \"nope\""));

    // From here an unregistered name counts as a clip and takes over the channel like any other.
    audio.SetAcceptAnyClip(true);
    EXPECT_TRUE(audio.HasClip("nope"));
    audio.PlayOnce(kGeneral, "nope");
    EXPECT_EQ(audio.PlayingClip(kGeneral), "nope");
}

TEST_F(NullAudioBackendTest, PauseHoldsTheRemainingLength) {
    audio.PlayOnce(kGeneral, "ui_click");  // runs 0 .. 1
    now = 0.5;
    audio.SetPaused(true);
    now = 10;
    EXPECT_TRUE(audio.IsPlaying(kGeneral));  // paused counts as playing
    // Half of the one-second clip was left at the pause, so it now runs from 10 to 10.5; the 9.5
    // seconds in between do not count.
    audio.SetPaused(false);
    now = 10.49;
    EXPECT_TRUE(audio.IsPlaying(kGeneral));
    now = 10.5;
    EXPECT_FALSE(audio.IsPlaying(kGeneral));
}

}  // namespace
}  // namespace snackboard
