// Silent audio for headless runs and tests: records each play and keeps time-based playing state.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio_backend.h"

namespace snackboard {

struct AudioPlayRecord {
    AudioChannel channel = 0;
    std::string clip;
    bool loop = false;
    double time = 0;  // game time of the play
};

class NullAudioBackend : public AudioBackend {
public:
    // `now` gives game time in seconds; without one, time stands at 0.
    explicit NullAudioBackend(std::function<double()> now = {});

    void PlayOnce(AudioChannel channel, const std::string& clip) override;
    void PlayLoop(AudioChannel channel, const std::string& clip) override;
    void Stop(AudioChannel channel) override;
    bool IsPlaying(AudioChannel channel) const override;
    bool HasClip(const std::string& clip) const override;
    void SetPaused(bool paused) override;

    // A clip of the given length; a negative length means the default length.
    void AddClip(const std::string& clip, double lengthSeconds = -1);
    // Every name counts as a clip of the default length (headless runs without the sound files).
    void SetAcceptAnyClip(bool accept) { acceptAnyClip = accept; }
    void SetDefaultLength(double seconds) { defaultLength = seconds; }

    // Off: plays are not recorded (a stand-in nobody reads back, which would otherwise grow all session).
    void SetRecordingPlays(bool record) { recordPlays = record; }
    const std::vector<AudioPlayRecord>& Plays() const { return plays; }
    void ClearPlays() { plays.clear(); }
    // Clip on the channel now, or empty when idle.
    std::string PlayingClip(AudioChannel channel) const;

private:
    struct ChannelState {
        std::string clip;
        bool loop = false;
        double start = 0;  // in playback time, which stands still while paused
        double length = 0;
    };

    void Play(AudioChannel channel, const std::string& clip, bool loop);
    double ClipLength(const std::string& clip) const;
    double Now() const;
    double PlaybackTime() const;

    std::function<double()> now;
    std::map<std::string, double> clips;
    std::map<AudioChannel, ChannelState> channels;
    std::vector<AudioPlayRecord> plays;
    bool recordPlays = true;
    bool acceptAnyClip = false;
    double defaultLength = 1.0;
    bool paused = false;
    double pausedAt = 0;
    double pausedTotal = 0;
};

}  // namespace snackboard
