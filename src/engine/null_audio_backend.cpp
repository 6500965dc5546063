// Silent audio: a channel plays from its start for the clip's length, loops until stopped.
#include "engine/null_audio_backend.h"

#include "engine/log.h"

namespace snackboard {

// Simulates playback with arithmetic on a clock, so nothing advances or expires by itself. Play
// stores a start time and length per channel, and IsPlaying compares them with the playback time,
// which leaves out paused spans. One-shots that ran out stay in the channel map until replaced or
// stopped.
NullAudioBackend::NullAudioBackend(std::function<double()> clock) : now(std::move(clock)) {}

double NullAudioBackend::Now() const { return now ? now() : 0.0; }

// Paused at 10 and resumed at 14, pausedTotal is 4, so game time 15 is playback time 11.
double NullAudioBackend::PlaybackTime() const { return (paused ? pausedAt : Now()) - pausedTotal; }

void NullAudioBackend::AddClip(const std::string& clip, double lengthSeconds) {
    // A negative length is resolved now, so a later SetDefaultLength does not reach this clip.
    clips[clip] = lengthSeconds < 0 ? defaultLength : lengthSeconds;
}

bool NullAudioBackend::HasClip(const std::string& clip) const { return acceptAnyClip || clips.count(clip) > 0; }

double NullAudioBackend::ClipLength(const std::string& clip) const {
    auto it = clips.find(clip);
    return it == clips.end() ? defaultLength : it->second;
}

void NullAudioBackend::Play(AudioChannel channel, const std::string& clip, bool loop) {
    if (!HasClip(clip)) {
        Log::Warning("audio: no clip named \"{}\" (channel {})", clip, channel);
        return;
    }
    // Replaces whatever the channel held. During a pause the start is the frozen time, so the clip
    // begins to run down on resume.
    channels[channel] = ChannelState{clip, loop, PlaybackTime(), ClipLength(clip)};
    if (recordPlays) plays.push_back({channel, clip, loop, Now()});
}

void NullAudioBackend::PlayOnce(AudioChannel channel, const std::string& clip) { Play(channel, clip, false); }

void NullAudioBackend::PlayLoop(AudioChannel channel, const std::string& clip) { Play(channel, clip, true); }

void NullAudioBackend::Stop(AudioChannel channel) { channels.erase(channel); }

bool NullAudioBackend::IsPlaying(AudioChannel channel) const {
    auto it = channels.find(channel);
    if (it == channels.end()) return false;
    const ChannelState& state = it->second;
    return state.loop || PlaybackTime() < state.start + state.length;
}

std::string NullAudioBackend::PlayingClip(AudioChannel channel) const {
    if (!IsPlaying(channel)) return {};
    return channels.at(channel).clip;
}

void NullAudioBackend::SetPaused(bool value) {
    // A repeated pause would move pausedAt forward and lose paused time; a repeated resume would
    // add a span that was already counted.
    if (value == paused) return;
    if (value) {
        pausedAt = Now();
    } else {
        pausedTotal += Now() - pausedAt;
    }
    paused = value;
}

}  // namespace snackboard
