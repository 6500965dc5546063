// Opens SDL_image on first use, with its PNG loader started.
#include "platform/sdl/image_library.h"

#include <SDL.h>

#include "engine/dynamic_library.h"
#include "engine/log.h"

namespace snackboard {

namespace {

const ImageLibrary* Open() {
#if SNACKBOARD_LINKED_LIBRARIES
    // The browser build links no SDL_image: the game's own PNG layouts are all its art needs.
    Log::Info("png: only the game's own layouts can be read (no SDL_image in this build)");
    return nullptr;
#endif
    DynamicLibrary library(ImageLibrary::kFileName, "png: only the game's own layouts can be read");
    if (!library.IsOpen()) return nullptr;
    static ImageLibrary image;
    decltype(&IMG_Init) init = nullptr;
    if (!library.Look("IMG_Init", init) || !library.Look("IMG_Load", image.load) ||
        !library.Look("IMG_Load_RW", image.loadRw)) {
        return nullptr;
    }
    if ((init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Warning("renderer: SDL_image has no PNG support ({})", SDL_GetError());
    }
    return &image;
}

}  // namespace

const ImageLibrary* ImageLibrary::Get() {
    // A null result is kept too, so a failed load is not tried again.
    static const ImageLibrary* image = Open();
    return image;
}

}  // namespace snackboard
