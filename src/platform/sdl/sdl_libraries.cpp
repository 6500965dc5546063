// SDL_ttf start-up and shut-down, and the render hints every renderer shares.
#include "platform/sdl/sdl_libraries.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/log.h"

namespace snackboard {

SdlLibraries::SdlLibraries() {
    // Textures take the filter when they are made; pictures are scaled nearly every draw.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    textOk = TTF_Init() == 0;
    if (!textOk) Log::Warning("renderer: SDL_ttf did not start ({}); texts are not drawn", TTF_GetError());
}

void SdlLibraries::QuitAll() { SDL_Quit(); }

SdlLibraries::~SdlLibraries() {
    if (textOk) TTF_Quit();
}

}  // namespace snackboard
