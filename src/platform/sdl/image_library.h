// ImageLibrary: SDL_image's loaders, opened the first time a picture needs them.
//
// The game's own art decodes without it (PngDecoder); SDL_image, with its JPEG, TIFF and WebP
// libraries, is only the fallback for other layouts and broken files, so it stays off the start-up.
#pragma once

#include <SDL_image.h>

namespace snackboard {

struct ImageLibrary {
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_Load_RW) loadRw = nullptr;

    // The library file, by its ABI name.
    static constexpr const char* kFileName = "libSDL2_image-2.0.so.0";

    // Opened and started once (from any thread), kept until exit; null when missing (logged once).
    static const ImageLibrary* Get();
};

}  // namespace snackboard
