// RgbaImage: 8-bit RGBA pixels in rows from the top, with PNG reading (SDL_image) and fast writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snackboard {

struct RgbaPixel {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    // Outside the image: a transparent black pixel.
    RgbaPixel At(int x, int y) const;

    // Empty on failure, with the reason logged.
    static RgbaImage ReadPng(const std::string& path);
    // Writes beside the target and renames, so a reader never sees half a file. False on failure
    // (logged).
    bool WritePng(const std::string& path) const;
    // The same for pixels held elsewhere: width × height × 4 bytes, rows from the top.
    static bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);
};

}  // namespace snackboard
