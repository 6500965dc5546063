// PngEncoder: fast PNG encoding of 8-bit RGBA pixels, for screenshots.
//
// Speed over size: no row filters and a low deflate level (libdeflate). A picture whose every
// pixel is opaque is written as RGB, which decodes to the same RGBA pixels.
#pragma once

#include <cstdint>
#include <string>

namespace snackboard {

class PngEncoder {
public:
    // Deflate level 1 (fastest) to 12 (smallest); 2 keeps game frames near the size of the
    // default of image tools at a fifth of their time.
    static constexpr int kDefaultLevel = 2;

    // rgba: width × height × 4 bytes, rows from the top, stride width × 4. Empty on failure (no
    // pixels, a size too large for PNG or memory).
    static std::string Encode(int width, int height, const uint8_t* rgba, int level = kDefaultLevel);
};

}  // namespace snackboard
