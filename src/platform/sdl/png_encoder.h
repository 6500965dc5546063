// PngEncoder: fast PNG encoding of 8-bit RGBA pixels, for screenshots.
//
// Speed over size: no row filters, zlib's fastest level, and bands of rows deflated on several
// threads at once. A picture whose every pixel is opaque is written as RGB, which decodes to the
// same RGBA pixels.
#pragma once

#include <cstdint>
#include <string>

namespace snackboard {

class PngEncoder {
public:
    // Deflate level 1 (fastest) to 9 (smallest); a game frame at 1 is about a tenth larger than
    // at the default of image tools.
    static constexpr int kDefaultLevel = 1;

    // rgba: width × height × 4 bytes, rows from the top, stride width × 4. Empty on failure (no
    // pixels, a size too large for PNG or memory).
    static std::string Encode(int width, int height, const uint8_t* rgba, int level = kDefaultLevel);
};

}  // namespace snackboard
