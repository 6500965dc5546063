// Image decoding and PNG encoding through the stb single-file libraries.
#include "engine/image_codec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace snackboard {

namespace {

// The size test has to come first: memcmp reads eight bytes, and the view may be shorter or empty.
// A match covers the signature only, so Decode can still fail on the rest.
bool IsPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool IsJpeg(std::string_view b) { return b.size() >= 3 && std::memcmp(b.data(), "\xff\xd8\xff", 3) == 0; }

// The PNG writer may hand over its output in several pieces; each is appended to the string that
// EncodePng passes as the context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

DecodedImage ImageCodec::Decode(std::string_view bytes) {
    DecodedImage image;
    if (!IsPng(bytes) && !IsJpeg(bytes)) {
        image.error = "neither PNG nor JPEG";
        return image;
    }
    // stb takes the length as an int, so a larger size must be turned away before the cast below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        image.error = "too large";
        return image;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Reads the header alone, so the side limit is applied before memory for the pixels is
    // allocated.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        image.error = std::string("unreadable header: ") + stbi_failure_reason();
        return image;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        image.error = "picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels refused";
        return image;
    }
    // The final 4 asks for RGBA whatever the file holds, so a JPEG without alpha also gives four
    // bytes per pixel; channels still receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        image.error = std::string("undecodable: ") + stbi_failure_reason();
        return image;
    }
    // The pixels belong to stb, so they are copied and then freed. A 2x3 picture takes 24 bytes.
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    image.width = width;
    image.height = height;
    image.ok = true;
    return image;
}

std::string ImageCodec::EncodePng(const DecodedImage& image) {
    // The encoder reads height rows of width * 4 bytes, so a buffer of another size is rejected
    // here.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return {};
    }
    std::string out;
    if (!stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        return {};
    }
    return out;
}

}  // namespace snackboard
