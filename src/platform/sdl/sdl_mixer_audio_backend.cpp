// SDL_mixer playback: lazy clip loading, one mixer channel per game channel, music on the music stream.
#include "platform/sdl/sdl_mixer_audio_backend.h"

#include <SDL.h>

#include "engine/file_system.h"
#include "engine/log.h"
#include "platform/sdl/mixer_library.h"

namespace snackboard {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkBytes = 1024;

double SecondsSinceStart() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend(std::string dir) : soundsDir(std::move(dir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: SDL audio unavailable ({}); playing silently", SDL_GetError());
    } else if (!(mix = MixerLibrary::Get())) {
        // Logged where the library was looked for; the subsystem stays up as below.
    } else if (mix->openAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        // The subsystem stays up: shutting it down waits for SDL's device-watch thread, up to a
        // tenth of a second, in the middle of the start-up. SDL_Quit at exit takes it down.
        Log::Warning("audio: no audio device ({}); playing silently", SDL_GetError());
    } else {
        deviceOpen = true;
        mix->init(MIX_INIT_OGG);
        // Channels are handed out on demand; start with none reserved for the game.
        mix->allocateChannels(0);
    }
    if (!deviceOpen) {
        silent = std::make_unique<NullAudioBackend>(SecondsSinceStart);
        silent->SetRecordingPlays(false);  // a window without a device may play for hours
    }
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!deviceOpen) return;
    mix->haltChannel(-1);
    mix->haltMusic();
    for (auto& [name, chunk] : chunks) {
        if (chunk) mix->freeChunk(chunk);
    }
    if (music) mix->freeMusic(music);
    mix->closeAudio();
    mix->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerAudioBackend::ClipPath(const std::string& clip) const {
    if (clip.empty()) return {};
    for (const char* ext : {".ogg", ".wav"}) {
        std::string path = FileSystem::Join(soundsDir, clip + ext);
        if (FileSystem::Exists(path)) return path;
    }
    return {};
}

bool SdlMixerAudioBackend::HasClip(const std::string& clip) const { return !ClipPath(clip).empty(); }

Mix_Chunk* SdlMixerAudioBackend::Chunk(const std::string& clip) {
    if (auto it = chunks.find(clip); it != chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string path = ClipPath(clip);
    if (!path.empty()) {
        // The file is closed here rather than by the mixer, which forgets to on some decode errors.
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            chunk = mix->loadWavRw(file, 0);
            SDL_RWclose(file);
        }
        if (!chunk) Log::Warning("audio: cannot load {} ({}); the clip stays silent", path, SDL_GetError());
    }
    chunks[clip] = chunk;
    return chunk;
}

int SdlMixerAudioBackend::MixerChannel(AudioChannel channel) {
    if (auto it = mixerChannels.find(channel); it != mixerChannels.end()) return it->second;
    int index = static_cast<int>(mixerChannels.size());
    mix->allocateChannels(index + 1);
    mixerChannels[channel] = index;
    return index;
}

void SdlMixerAudioBackend::PlayOnce(AudioChannel channel, const std::string& clip) { Play(channel, clip, false); }

void SdlMixerAudioBackend::PlayLoop(AudioChannel channel, const std::string& clip) { Play(channel, clip, true); }

void SdlMixerAudioBackend::Play(AudioChannel channel, const std::string& clip, bool loop) {
    if (!HasClip(clip)) {
        Log::Warning("audio: no clip named \"{}\" (channel {})", clip, channel);
        return;
    }
    if (!deviceOpen) {
        silent->AddClip(clip);
        if (loop) {
            silent->PlayLoop(channel, clip);
        } else {
            silent->PlayOnce(channel, clip);
        }
        return;
    }
    if (channel == kMusicChannel) {
        PlayMusic(clip, loop);
        return;
    }
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;  // a broken file was reported when it was first loaded
    int mixer = MixerChannel(channel);
    mix->haltChannel(mixer);
    pending.erase(channel);
    if (paused) {
        pending[channel] = {chunk, loop};  // a sound started in the background waits with the others
        return;
    }
    if (mix->playChannel(mixer, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play \"{}\" on channel {} ({})", clip, channel, SDL_GetError());
    }
}

void SdlMixerAudioBackend::PlayMusic(const std::string& clip, bool loop) {
    mix->haltMusic();
    if (clip != musicClip || !music) {
        if (music) mix->freeMusic(music);
        music = mix->loadMus(ClipPath(clip).c_str());
        musicClip = clip;
        if (!music) {
            Log::Warning("audio: cannot load music \"{}\" ({})", clip, SDL_GetError());
            return;
        }
    }
    if (mix->playMusic(music, loop ? -1 : 0) != 0) {
        Log::Warning("audio: cannot play music \"{}\" ({})", clip, SDL_GetError());
        return;
    }
    if (paused) mix->pauseMusic();
}

void SdlMixerAudioBackend::Stop(AudioChannel channel) {
    if (!deviceOpen) {
        silent->Stop(channel);
        return;
    }
    if (channel == kMusicChannel) {
        mix->haltMusic();
        return;
    }
    pending.erase(channel);
    if (auto it = mixerChannels.find(channel); it != mixerChannels.end()) mix->haltChannel(it->second);
}

bool SdlMixerAudioBackend::IsPlaying(AudioChannel channel) const {
    if (!deviceOpen) return silent->IsPlaying(channel);
    if (channel == kMusicChannel) return mix->playingMusic() != 0;
    if (pending.count(channel)) return true;
    auto it = mixerChannels.find(channel);
    return it != mixerChannels.end() && mix->playing(it->second) != 0;
}

void SdlMixerAudioBackend::SetPaused(bool value) {
    if (value == paused) return;
    paused = value;
    if (!deviceOpen) {
        silent->SetPaused(value);
        return;
    }
    if (value) {
        if (!mixerChannels.empty()) mix->pause(-1);
        mix->pauseMusic();
    } else {
        if (!mixerChannels.empty()) mix->resume(-1);
        mix->resumeMusic();
        for (const auto& [channel, sound] : pending) {
            if (mix->playChannel(MixerChannel(channel), sound.chunk, sound.loop ? -1 : 0) < 0) {
                Log::Warning("audio: cannot play a waiting sound on channel {} ({})", channel, SDL_GetError());
            }
        }
        pending.clear();
    }
}

}  // namespace snackboard
