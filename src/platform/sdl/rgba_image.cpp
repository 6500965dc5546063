// PNG in and out of plain RGBA buffers: read through SDL_image, written by the fast encoder.
#include "platform/sdl/rgba_image.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/file_system.h"
#include "engine/log.h"
#include "platform/sdl/image_library.h"
#include "platform/sdl/png_encoder.h"

namespace snackboard {

RgbaPixel RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Each factor is widened before multiplying, so a large picture cannot overflow int. In a
    // picture 100 wide, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

RgbaImage RgbaImage::ReadPng(const std::string& path) {
    const ImageLibrary* library = ImageLibrary::Get();
    SDL_Surface* loaded = library ? library->load(path.c_str()) : nullptr;
    if (!loaded) {
        Log::Warning("png: cannot read {} ({})", path, library ? SDL_GetError() : "no SDL_image");
        return {};
    }
    // RGBA32 names the byte order in memory on any endianness, so the rows below can be copied as
    // raw bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so the failure path has nothing left to release.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Warning("png: cannot convert {} to RGBA ({})", path, SDL_GetError());
        return {};
    }
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad its rows, so the source steps by pitch while the target steps by exactly
        // width * 4. One copy of the whole block would shear a padded picture.
        std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool RgbaImage::WritePng(const std::string& path) const {
    // The encoder gets only a bare pointer and trusts the size it is told, so a buffer that
    // disagrees with width and height must stop here.
    if (Empty() || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("png: no picture to write to {}", path);
        return false;
    }
    return WritePng(path, width, height, pixels.data());
}

bool RgbaImage::WritePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    std::string png = PngEncoder::Encode(width, height, rgba);
    if (png.empty()) {
        Log::Error("png: cannot encode a {}x{} picture for {}", width, height, path);
        return false;
    }
    std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing flushes the buffered bytes, so a full disk may show up only now. The file is closed
    // after a short write too.
    if (file && std::fclose(file) != 0) written = false;
    if (!written) {
        Log::Error("png: cannot write {} ({})", path, std::strerror(errno));
        FileSystem::Remove(partial);
        return false;
    }
    FileResult moved = FileSystem::Rename(partial, path);
    if (!moved.ok) {
        Log::Error("png: cannot write {} ({})", path, moved.error);
        // The temporary file is removed on this path as well, so a failed save leaves no stray
        // .partial behind.
        FileSystem::Remove(partial);
        return false;
    }
    return true;
}

}  // namespace snackboard
