// MixerLibrary: SDL_mixer's functions, opened when the sound device first opens.
//
// The mixer brings its codecs along (FluidSynth, FLAC, Opus, JACK, libsndfile and their own
// libraries); opening it after the window's first frame keeps their loading off the splash.
#pragma once

#include <SDL_mixer.h>

namespace snackboard {

struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_LoadMUS) loadMus = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;

    // The library file, by its ABI name.
    static constexpr const char* kFileName = "libSDL2_mixer-2.0.so.0";

    // Opened once and kept until exit; null when the library is missing or lacks a function (logged
    // once).
    static const MixerLibrary* Get();
};

}  // namespace snackboard
