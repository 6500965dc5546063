// Image decoding (PNG, JPEG) to RGBA pixels and PNG encoding, for pictures that arrive over the web.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace snackboard {

struct DecodedImage {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // width × height × 4 bytes, rows from the top
    std::string error;                // why the bytes are not a picture when !ok
};

class ImageCodec {
public:
    // Larger pictures are refused before any pixel is decoded: a tiny file can claim a huge size.
    static constexpr int kMaxSide = 8192;

    // Only PNG and JPEG, recognised by their signatures; anything else fails with a reason.
    static DecodedImage Decode(std::string_view bytes);
    // Empty when the image has no pixels or the encoder fails.
    static std::string EncodePng(const DecodedImage& image);
};

}  // namespace snackboard
