// Opens SDL_mixer on first use and looks up the functions the audio backend calls.
#include "platform/sdl/mixer_library.h"

#include "engine/dynamic_library.h"

namespace snackboard {

namespace {

const MixerLibrary* Open() {
#if SNACKBOARD_LINKED_LIBRARIES
    // Linked into the program (the browser has no shared libraries): the same table, filled at once.
    static const MixerLibrary linked{&Mix_OpenAudio,  &Mix_CloseAudio,    &Mix_Init,        &Mix_Quit,
                                     &Mix_AllocateChannels, &Mix_LoadWAV_RW, &Mix_FreeChunk, &Mix_PlayChannel,
                                     &Mix_HaltChannel, &Mix_Playing,      &Mix_Pause,       &Mix_Resume,
                                     &Mix_LoadMUS,     &Mix_FreeMusic,    &Mix_PlayMusic,   &Mix_HaltMusic,
                                     &Mix_PlayingMusic, &Mix_PauseMusic,  &Mix_ResumeMusic};
    return &linked;
#endif
    DynamicLibrary library(MixerLibrary::kFileName, "Sound unavailable");
    if (!library.IsOpen()) return nullptr;
    static MixerLibrary mix;
    bool ok = library.Look("Mix_OpenAudio", mix.openAudio) &&
              library.Look("Mix_CloseAudio", mix.closeAudio) &&
              library.Look("Mix_Init", mix.init) && library.Look("Mix_Quit", mix.quit) &&
              library.Look("Mix_AllocateChannels", mix.allocateChannels) &&
              library.Look("Mix_LoadWAV_RW", mix.loadWavRw) &&
              library.Look("Mix_FreeChunk", mix.freeChunk) &&
              library.Look("Mix_PlayChannel", mix.playChannel) &&
              library.Look("Mix_HaltChannel", mix.haltChannel) &&
              library.Look("Mix_Playing", mix.playing) && library.Look("Mix_Pause", mix.pause) &&
              library.Look("Mix_Resume", mix.resume) && library.Look("Mix_LoadMUS", mix.loadMus) &&
              library.Look("Mix_FreeMusic", mix.freeMusic) &&
              library.Look("Mix_PlayMusic", mix.playMusic) &&
              library.Look("Mix_HaltMusic", mix.haltMusic) &&
              library.Look("Mix_PlayingMusic", mix.playingMusic) &&
              library.Look("Mix_PauseMusic", mix.pauseMusic) &&
              library.Look("Mix_ResumeMusic", mix.resumeMusic);
    return ok ? &mix : nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
    static const MixerLibrary* mix = Open();
    return mix;
}

}  // namespace snackboard
