// SdlMixerAudioBackend on SDL's dummy audio device, and the silent fallback when no device opens.
#include "platform/sdl/sdl_mixer_audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/log.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

using testing::TempDir;

// A silent 16-bit mono PCM file of the given length.
void WriteWav(const std::string& path, double seconds) {
    // The sample count is cut to a whole number: 0.05 s * 22050 is 1102.5, so 1102 samples and
    // 2204 data bytes are written.
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the integer's bytes as they lie in memory, which gives the little-endian
    // fields RIFF wants on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data,
    // so 2240 for a file of 2244 bytes.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    std::string silence(dataBytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) {
        // The value is copied into a string before setenv runs, because the pointer from getenv
        // may no longer hold the old text after the variable changes.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        // An empty optional means the variable was not set at all, which is restored by unsetting
        // it rather than by leaving an empty value.
        if (previous) {
            setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> previous;
};

// Polls because a clip on a device ends in real time: up to 300 looks, 10 ms apart, so it gives up
// after about three seconds and returns as soon as the channel is idle.
bool BecomesIdle(const AudioBackend& audio, AudioChannel channel) {
    for (int i = 0; i < 300; ++i) {
        if (!audio.IsPlaying(channel)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class SdlMixerAudioBackendTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        WriteWav(dir / "pop.wav", 0.05);
        WriteWav(dir / "hum.wav", 0.05);
        std::ofstream(dir / "broken.wav") << "not a sound";
    }
    // Lives in the fixture, so the folder outlasts the backend that each test body creates over
    // it.
    TempDir dir;
};

// "dummy" is SDL's device that plays into nothing at real speed; the other name opens no device.
INSTANTIATE_TEST_SUITE_P(Devices, SdlMixerAudioBackendTest, ::testing::Values("dummy", "no-such-driver"));

TEST_P(SdlMixerAudioBackendTest, ClipsPlayStopAndEndOnTheirChannels) {
    // Declared before the backend so that the variable is set when the backend opens its device
    // and is put back only after the backend is destroyed.
    AudioDriverScope driver(GetParam());
    // Must exist before the backend, since the warning about playing silently is expected from its
    // construction.
    LogCapture capture;
    SdlMixerAudioBackend audio(dir.Path());
    EXPECT_EQ(audio.HasDevice(), std::string(GetParam()) == "dummy");
    EXPECT_EQ(capture.Contains(LogLevel::Warning, "playing silently"), !audio.HasDevice());

    // Clips go by file name without the extension, and the answer has to be the same with and
    // without a device.
    EXPECT_TRUE(audio.HasClip("pop"));
    EXPECT_FALSE(audio.HasClip("missing"));
    EXPECT_FALSE(audio.HasClip(""));

    audio.PlayOnce(1, "pop");
    audio.PlayLoop(2, "hum");
    EXPECT_TRUE(audio.IsPlaying(1));
    EXPECT_TRUE(audio.IsPlaying(2));
    EXPECT_FALSE(audio.IsPlaying(3));

    // An unknown clip is reported and leaves the channel playing what it played.
    audio.PlayOnce(2, "missing");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no clip named \"missing\" (channel 2)"));
    EXPECT_TRUE(audio.IsPlaying(2));

    if (audio.HasDevice()) {
        // The silent stand-in counts one-shots by its default length; only the device ends them early.
        EXPECT_TRUE(BecomesIdle(audio, 1));
    }
    audio.Stop(2);
    EXPECT_FALSE(audio.IsPlaying(2));
    audio.Stop(9);  // never used
    EXPECT_FALSE(audio.IsPlaying(9));
}

TEST_P(SdlMixerAudioBackendTest, PausedSoundStillCountsAsPlayingAndNewSoundsWait) {
    AudioDriverScope driver(GetParam());
    SdlMixerAudioBackend audio(dir.Path());
    audio.PlayLoop(1, "hum");
    audio.SetPaused(true);
    // Started while already paused, so this covers a sound that begins during a pause, while the
    // loop covers one that was running.
    audio.PlayOnce(2, "pop");
    EXPECT_TRUE(audio.IsPlaying(1));
    EXPECT_TRUE(audio.IsPlaying(2));
    // Three times the length of the 50 ms clip: a one-shot that kept running through the pause
    // would be over by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(audio.IsPlaying(2)) << "a paused one-shot does not run out";
    audio.SetPaused(false);
    EXPECT_TRUE(audio.IsPlaying(1));
}

TEST_P(SdlMixerAudioBackendTest, MusicChannelLoopsAndStops) {
    AudioDriverScope driver(GetParam());
    SdlMixerAudioBackend audio(dir.Path());
    audio.PlayLoop(SdlMixerAudioBackend::kMusicChannel, "hum");
    EXPECT_TRUE(audio.IsPlaying(SdlMixerAudioBackend::kMusicChannel));
    // Longer than the 50 ms clip, so a channel still playing afterwards must have repeated it.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(audio.IsPlaying(SdlMixerAudioBackend::kMusicChannel));
    audio.Stop(SdlMixerAudioBackend::kMusicChannel);
    EXPECT_FALSE(audio.IsPlaying(SdlMixerAudioBackend::kMusicChannel));
}

TEST(SdlMixerAudioBackendBrokenFileTest, AFileThatDoesNotDecodeIsReportedOnceAndStaysSilent) {
    TempDir dir;
    std::ofstream(dir / "broken.wav") << "not a sound";
    AudioDriverScope driver("dummy");
    LogCapture capture;
    SdlMixerAudioBackend audio(dir.Path());
    ASSERT_TRUE(audio.HasDevice());
    audio.PlayOnce(1, "broken");
    audio.PlayOnce(1, "broken");
    // Two requests for the same bad file must add up to one log line, so the failure has to be
    // remembered between plays.
    EXPECT_EQ(capture.Count("cannot load"), 1);
    EXPECT_FALSE(audio.IsPlaying(1));
}

}  // namespace
}  // namespace snackboard
