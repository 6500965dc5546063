// MixerLibrary: SDL_mixer's functions, opened when the sound device first opens.
//
// The mixer brings its codecs along (FluidSynth, FLAC, Opus, JACK, libsndfile and their own
// libraries); opening it after the window's first frame keeps their loading off the splash.
#pragma once

#include <SDL_mixer.h>

namespace snackboard {

// Every mixer function the game calls, with its field: the table, the desktop's look-ups by name
// and the browser build's linked table are all made from this one list.
#define SNACKBOARD_MIXER_FUNCTIONS(X)         \
    X(Mix_OpenAudio, openAudio)               \
    X(Mix_CloseAudio, closeAudio)             \
    X(Mix_Init, init)                         \
    X(Mix_Quit, quit)                         \
    X(Mix_AllocateChannels, allocateChannels) \
    X(Mix_LoadWAV_RW, loadWavRw)              \
    X(Mix_FreeChunk, freeChunk)               \
    X(Mix_PlayChannel, playChannel)           \
    X(Mix_HaltChannel, haltChannel)           \
    X(Mix_Playing, playing)                   \
    X(Mix_Pause, pause)                       \
    X(Mix_Resume, resume)                     \
    X(Mix_LoadMUS, loadMus)                   \
    X(Mix_FreeMusic, freeMusic)               \
    X(Mix_PlayMusic, playMusic)               \
    X(Mix_HaltMusic, haltMusic)               \
    X(Mix_PlayingMusic, playingMusic)         \
    X(Mix_PauseMusic, pauseMusic)             \
    X(Mix_ResumeMusic, resumeMusic)

struct MixerLibrary {
// A declarator cannot be parenthesised.
#define SNACKBOARD_MIXER_FIELD(name, field) decltype(&name) field = nullptr;  // NOLINT(bugprone-macro-parentheses)
    SNACKBOARD_MIXER_FUNCTIONS(SNACKBOARD_MIXER_FIELD)
#undef SNACKBOARD_MIXER_FIELD

    // The library file, by its ABI name.
    static constexpr const char* kFileName = "libSDL2_mixer-2.0.so.0";

    // Opened once and kept until exit; null when the library is missing or lacks a function (logged
    // once).
    static const MixerLibrary* Get();
};

}  // namespace snackboard
