// Sound playback on numbered channels, clips by name; the game names its channels.
#pragma once

#include <string>

namespace snackboard {

// Any int; the game defines its own (four sound channels and one music channel).
using AudioChannel = int;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Stops what the channel plays, then plays the clip once. An unknown clip logs a warning
    // and leaves the channel as it was.
    virtual void PlayOnce(AudioChannel channel, const std::string& clip) = 0;
    // As PlayOnce, but the clip repeats until the channel is stopped or given another clip.
    virtual void PlayLoop(AudioChannel channel, const std::string& clip) = 0;
    // Silences the channel; an idle channel stays idle.
    virtual void Stop(AudioChannel channel) = 0;
    // A one-shot until its clip ends, a loop until stopped. Paused sound still counts as playing.
    virtual bool IsPlaying(AudioChannel channel) const = 0;
    virtual bool HasClip(const std::string& clip) const = 0;
    // Holds every channel where it is (the app going to the background) and resumes from there.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace snackboard
