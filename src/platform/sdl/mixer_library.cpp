// Opens SDL_mixer on first use and looks up the functions the audio backend calls.
#include "platform/sdl/mixer_library.h"

#include "engine/dynamic_library.h"

namespace snackboard {

namespace {

const MixerLibrary* Open() {
#if SNACKBOARD_LINKED_LIBRARIES
    // Linked into the program (the browser has no shared libraries): the same table, filled at once.
#define SNACKBOARD_MIXER_LINKED(name, field) &name,
    static const MixerLibrary linked{SNACKBOARD_MIXER_FUNCTIONS(SNACKBOARD_MIXER_LINKED)};
#undef SNACKBOARD_MIXER_LINKED
    return &linked;
#endif
    DynamicLibrary library(MixerLibrary::kFileName, "Sound unavailable");
    if (!library.IsOpen()) return nullptr;
    static MixerLibrary mix;
    bool ok = true;
#define SNACKBOARD_MIXER_LOOK(name, field) ok = ok && library.Look(#name, mix.field);
    SNACKBOARD_MIXER_FUNCTIONS(SNACKBOARD_MIXER_LOOK)
#undef SNACKBOARD_MIXER_LOOK
    return ok ? &mix : nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
    // Initialising a static runs Open once even when threads arrive together, and a null result is
    // kept as well.
    static const MixerLibrary* mix = Open();
    return mix;
}

}  // namespace snackboard
