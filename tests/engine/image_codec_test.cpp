// ImageCodec: PNG round trip, JPEG decoding, and refusal of everything that is not a usable picture.
#include "engine/image_codec.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>

namespace snackboard {
namespace {

// Red alternates with the parity of x + y and blue grows with the column, so shifted pixels or
// swapped channels change the bytes. Pixel (1, 0) is {240, 100, 10, 255}. Keep width at 26 or
// less: beyond that x * 10 no longer fits a byte and the blue values wrap.
DecodedImage Checker(int width, int height) {
    DecodedImage image;
    image.ok = true;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool dark = (x + y) % 2 == 0;
            image.rgba.insert(image.rgba.end(), {static_cast<unsigned char>(dark ? 20 : 240), 100,
                                                 static_cast<unsigned char>(x * 10), 255});
        }
    }
    return image;
}

// stb may hand over the file in several pieces, so each call has to add to the string that context
// points to.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixel) {
    DecodedImage original = Checker(5, 3);
    std::string png = ImageCodec::EncodePng(original);
    ASSERT_FALSE(png.empty());
    DecodedImage back = ImageCodec::Decode(png);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, original.rgba);
}

TEST(ImageCodec, DecodesJpeg) {
    DecodedImage original = Checker(8, 8);
    std::string jpeg;
    // The 4 is the channel count of the input and 90 the quality. JPEG is lossy and has no alpha,
    // so only the size is compared: 8 * 8 * 4 = 256 bytes, four channels again after decoding.
    ASSERT_TRUE(stbi_write_jpg_to_func(Append, &jpeg, 8, 8, 4, original.rgba.data(), 90));
    DecodedImage back = ImageCodec::Decode(jpeg);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.width, 8);
    EXPECT_EQ(back.rgba.size(), 8u * 8 * 4);
}

TEST(ImageCodec, RefusesWhatIsNotAUsablePicture) {
    std::string png = ImageCodec::EncodePng(Checker(4, 4));
    // A PNG header that claims 100000 x 100000 pixels.
    std::string huge = png;
    // PNG stores sizes as four bytes, highest first. The width starts at byte 16, after the 8-byte
    // signature and the length and type of the first chunk; the height follows at byte 20.
    const unsigned char side[] = {0x00, 0x01, 0x86, 0xA0};
    std::memcpy(huge.data() + 16, side, 4);
    std::memcpy(huge.data() + 20, side, 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The gif row passes its length, 10, because a plain C string would end at the first zero
    // byte.
    const Case cases[] = {
        {"empty", ""},
        {"text", "<html>not found</html>"},
        {"gif", std::string("GIF89a\x01\x00\x01\x00", 10)},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"signature only", png.substr(0, 8)},
        {"huge claimed size", huge},
    };
    for (const Case& c : cases) {
        DecodedImage image = ImageCodec::Decode(c.bytes);
        // A refusal has three parts: ok is false, error says why, and no pixels are left behind
        // for a caller to use by mistake.
        EXPECT_FALSE(image.ok) << c.name;
        EXPECT_FALSE(image.error.empty()) << c.name;
        EXPECT_TRUE(image.rgba.empty()) << c.name;
    }
    EXPECT_TRUE(ImageCodec::EncodePng(DecodedImage{}).empty());
}

}  // namespace
}  // namespace snackboard
