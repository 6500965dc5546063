// SdlMixerAudioBackend: the game's sound channels on SDL_mixer, clips from <sounds>/<name>.ogg or .wav.
//
// Each AudioChannel id gets a mixer channel of its own the first time it is used. The channel
// kMusicChannel plays through SDL_mixer's music stream instead (one long clip, streamed from disk).
// Without an audio device the backend says so once and carries on silently, keeping the playing
// state the way the null backend does, so the game cannot tell the difference.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio_backend.h"
#include "engine/null_audio_backend.h"

struct Mix_Chunk;
struct _Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace snackboard {

struct MixerLibrary;

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Background music: plays on SDL_mixer's music stream, not a mixer channel.
    static constexpr AudioChannel kMusicChannel = 100;

    // soundsDir holds the clips; opens the audio device (SDL_AUDIODRIVER is honoured as set).
    explicit SdlMixerAudioBackend(std::string soundsDir);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void PlayOnce(AudioChannel channel, const std::string& clip) override;
    void PlayLoop(AudioChannel channel, const std::string& clip) override;
    void Stop(AudioChannel channel) override;
    bool IsPlaying(AudioChannel channel) const override;
    bool HasClip(const std::string& clip) const override;
    void SetPaused(bool paused) override;

    // False when no device could be opened and the backend plays nothing.
    bool HasDevice() const { return deviceOpen; }

private:
    void Play(AudioChannel channel, const std::string& clip, bool loop);
    void PlayMusic(const std::string& clip, bool loop);
    // The clip's file, or empty when there is none.
    std::string ClipPath(const std::string& clip) const;
    Mix_Chunk* Chunk(const std::string& clip);
    int MixerChannel(AudioChannel channel);

    std::string soundsDir;
    const MixerLibrary* mix = nullptr;  // opened with the device
    bool deviceOpen = false;
    bool paused = false;
    std::map<std::string, Mix_Chunk*> chunks;  // null: the file would not load (warned once)
    std::map<AudioChannel, int> mixerChannels;
    // Sounds asked for while paused start on resume; a paused mixer could otherwise race them out.
    struct Pending {
        Mix_Chunk* chunk;
        bool loop;
    };
    std::map<AudioChannel, Pending> pending;
    _Mix_Music* music = nullptr;
    std::string musicClip;
    // Stands in for the device when there is none.
    std::unique_ptr<NullAudioBackend> silent;
};

}  // namespace snackboard
