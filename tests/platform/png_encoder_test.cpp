// Fast PNG encoding: every picture decodes back to the same pixels, opaque ones as RGB.
#include "platform/sdl/png_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image_codec.h"

namespace snackboard {
namespace {

// translucent: a corner pixel is not opaque (the first, or with lastPixel the last).
std::vector<uint8_t> Pattern(int width, int height, bool translucentCorner, bool lastPixel = false) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>((x ^ y) * 5);
            p[3] = 255;
        }
    }
    if (translucentCorner) rgba[lastPixel ? rgba.size() - 1 : 3] = 17;
    return rgba;
}

TEST(PngEncoder, RoundTripsEveryPixelInTheSmallestFittingColourType) {
    struct Case {
        int width, height;
        bool translucent;
        int level;
        bool lastPixel = false;
    };
    const std::vector<Case> cases = {
        {1, 1, false, PngEncoder::kDefaultLevel},
        {1, 1, true, PngEncoder::kDefaultLevel},
        {3, 5, false, 1},
        {37, 11, true, 12},
        {1080, 64, false, PngEncoder::kDefaultLevel},
        {255, 256, true, 0},  // a level out of range is clamped
        // Tall enough for bands deflated apart; one translucent pixel in the last band makes it all RGBA.
        {320, 1100, false, PngEncoder::kDefaultLevel},
        {320, 1100, true, PngEncoder::kDefaultLevel, true},
        {7, 1031, true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.translucent ? " translucent" : ""));
        std::vector<uint8_t> rgba = Pattern(c.width, c.height, c.translucent, c.lastPixel);
        std::string png = PngEncoder::Encode(c.width, c.height, rgba.data(), c.level);
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(static_cast<int>(png[25]), c.translucent ? 6 : 2) << "colour type";
        EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
        DecodedImage back = ImageCodec::Decode(png);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.width, c.width);
        EXPECT_EQ(back.height, c.height);
        EXPECT_EQ(back.rgba, rgba);
    }
}

TEST(PngEncoder, NothingToEncodeGivesNoBytes) {
    std::vector<uint8_t> one(4, 255);
    EXPECT_TRUE(PngEncoder::Encode(0, 1, one.data()).empty());
    EXPECT_TRUE(PngEncoder::Encode(1, -1, one.data()).empty());
    EXPECT_TRUE(PngEncoder::Encode(1, 1, nullptr).empty());
    EXPECT_TRUE(PngEncoder::Encode(1 << 15, 1 << 15, one.data()).empty()) << "refused before reading a pixel";
}

}  // namespace
}  // namespace snackboard
