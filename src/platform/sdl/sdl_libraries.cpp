// SDL_image / SDL_ttf start-up and shut-down, counted across every holder.
#include "platform/sdl/sdl_libraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/log.h"

namespace snackboard {

namespace {

// IMG_Quit is not counted, so the last holder quits it; main thread only.
int imageHolders = 0;

}  // namespace

SdlLibraries::SdlLibraries() {
    // Textures take the filter when they are made; pictures are scaled nearly every draw.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (imageHolders++ == 0 && (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Warning("renderer: SDL_image has no PNG support ({})", IMG_GetError());
    }
    textOk = TTF_Init() == 0;
    if (!textOk) Log::Warning("renderer: SDL_ttf did not start ({}); texts are not drawn", TTF_GetError());
}

void SdlLibraries::QuitAll() { SDL_Quit(); }

SdlLibraries::~SdlLibraries() {
    if (textOk) TTF_Quit();
    if (--imageHolders == 0) IMG_Quit();
}

}  // namespace snackboard
