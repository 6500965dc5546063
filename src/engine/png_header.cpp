// PNG signature and IHDR parsing: the first chunk must be a 13-byte IHDR with a non-zero size.
#include "engine/png_header.h"

#include <array>

namespace snackboard {

namespace {

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kIhdrLength = 13;
// Signature, chunk length and type, then width and height.
constexpr size_t kSizeEnd = PngHeader::kBytesRead;
// PNG limits each dimension to 2^31 - 1 so it fits a signed 32-bit int.
constexpr uint32_t kMaxDimension = 0x7fffffffu;

uint32_t ReadBigEndian(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

PngHeader Fail(std::string why) {
    PngHeader header;
    header.error = std::move(why);
    return header;
}

}  // namespace

PngHeader PngHeader::Parse(std::string_view bytes) {
    if (bytes.size() < kSignature.size()) return Fail("too short for a PNG signature");
    for (size_t i = 0; i < kSignature.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return Fail("not a PNG signature");
    }
    if (bytes.size() < kSizeEnd) return Fail("truncated before the image size");
    if (ReadBigEndian(bytes, 8) != kIhdrLength || bytes.substr(12, 4) != "IHDR") {
        return Fail("first chunk is not a 13-byte IHDR");
    }
    uint32_t width = ReadBigEndian(bytes, 16);
    uint32_t height = ReadBigEndian(bytes, 20);
    if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension) {
        return Fail("image size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
    }
    PngHeader header;
    header.ok = true;
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    return header;
}

}  // namespace snackboard
