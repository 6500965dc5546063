// Fuzz target: a downloaded picture's bytes (PNG or JPEG), decoded, and re-encoded when it decodes.
#include <cstddef>
#include <cstdint>

#include "engine/image_codec.h"
#include "fuzz_input.h"

using namespace snackboard;
using namespace snackboard::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    DecodedImage image = ImageCodec::Decode(AsText(data, size));
    if (!image.ok) {
        Expect(!image.error.empty(), "a refused picture says why");
        return 0;
    }
    Expect(image.width > 0 && image.height > 0 && image.width <= ImageCodec::kMaxSide &&
               image.height <= ImageCodec::kMaxSide,
           "a decoded picture has a sane size");
    Expect(image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4,
           "four bytes per pixel");
    // The cache stores what it shows as PNG; that file must decode to the same pixels.
    if (static_cast<size_t>(image.width) * static_cast<size_t>(image.height) <= 256 * 256) {
        std::string png = ImageCodec::EncodePng(image);
        DecodedImage again = ImageCodec::Decode(png);
        Expect(again.ok && again.width == image.width && again.height == image.height && again.rgba == image.rgba,
               "the cached PNG holds the same picture");
    }
    return 0;
}
