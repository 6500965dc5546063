// The fast PNG decoder: the same pixels as the general decoder for every packaged picture and every
// row filter, and a clear refusal for what it does not take or what is broken.
#include "engine/png_decoder.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/image_codec.h"

namespace snackboard {
namespace {

// Write callback for stb: context is the std::string passed alongside it, and each call adds size
// bytes to its end, zeros included, so the string holds the whole encoded file once the writer
// returns.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
}

// The decoder's pixels as RGBA, for comparing with the general decoder.
std::vector<unsigned char> DecodeRgba(const std::string& file, PngDecoder& png) {
    // An empty result means Open or Decode failed. The caller owns the decoder, so it can still
    // read the reason from Error(), or the channel count, afterwards.
    if (!png.Open(file) || !png.Decode()) return {};
    const size_t w = static_cast<size_t>(png.Width()), h = static_cast<size_t>(png.Height());
    const size_t channels = static_cast<size_t>(png.Channels());
    const size_t pitch = png.Pitch();
    const uint8_t* pixels = png.Pixels();
    std::vector<unsigned char> rgba;
    rgba.reserve(w * h * 4);
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            // Rows are stepped by the pitch, not by w * channels, because they need not be packed:
            // a two-pixel RGB row holds 6 bytes of colour but has a pitch of 7.
            const uint8_t* p = &pixels[y * pitch + x * channels];
            // Three-channel pictures have no fourth byte to read, so they get opaque alpha, which
            // makes both layouts comparable with four-byte RGBA.
            rgba.insert(rgba.end(), {p[0], p[1], p[2], channels == 4 ? p[3] : uint8_t{255}});
        }
    }
    return rgba;
}

TEST(PngDecoder, EveryPackagedPictureDecodesToTheGeneralDecodersPixels) {
    int decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SNACKBOARD_ASSETS_DIR) + "/sprites")) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string file = FileSystem::ReadFile(entry.path().string()).bytes;
        DecodedImage want = ImageCodec::Decode(file);
        ASSERT_TRUE(want.ok) << want.error;
        PngDecoder png;
        std::vector<unsigned char> got = DecodeRgba(file, png);
        ASSERT_FALSE(got.empty()) << png.Error();
        EXPECT_EQ(png.Width(), want.width);
        EXPECT_EQ(png.Height(), want.height);
        EXPECT_TRUE(got == want.rgba);
        ++decoded;
    }
    // Without this floor, a folder with no pictures in it would pass the loop above without
    // testing anything.
    EXPECT_GT(decoded, 50);
}

TEST(PngDecoder, EveryRowFilterAndBothLayoutsRoundTrip) {
    // stb's writer picks the best filter per row: noise, gradients and flat runs call for different ones.
    for (int channels : {3, 4}) {
        const int w = 67, h = 41;
        std::vector<unsigned char> pixels(static_cast<size_t>(w * h * channels));
        uint32_t seed = 12345;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < channels; ++c) {
                    seed = seed * 1103515245u + 12345u;
                    // Bands are eight rows high: noise, a ramp along x, a ramp along y, a product
                    // that wraps at 256, then flat colour. With 41 rows, y / 8 reaches 5, so rows
                    // 32 to 40 all take the flat branch. Row 20 is in band 2, where channel 1 gets
                    // 20 * 5 + 1 = 101.
                    const int band = y / 8;
                    const unsigned char v = band == 0   ? static_cast<unsigned char>(seed >> 24)
                                            : band == 1 ? static_cast<unsigned char>(x * 3 + c)
                                            : band == 2 ? static_cast<unsigned char>(y * 5 + c)
                                            : band == 3 ? static_cast<unsigned char>(x * y + c)
                                                        : static_cast<unsigned char>(90 + c);
                    pixels[static_cast<size_t>((y * w + x) * channels + c)] = v;
                }
            }
        }
        std::string file;
        ASSERT_TRUE(stbi_write_png_to_func(Append, &file, w, h, channels, pixels.data(), w * channels));
        SCOPED_TRACE(channels);
        DecodedImage want = ImageCodec::Decode(file);
        ASSERT_TRUE(want.ok);
        PngDecoder png;
        EXPECT_TRUE(DecodeRgba(file, png) == want.rgba) << png.Error();
        EXPECT_EQ(png.Channels(), channels);
    }
}

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // One bit per turn: 0u - (crc & 1u) is all ones when the low bit is set and zero
        // otherwise, so the polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string U32(uint32_t v) {
    // PNG stores its integers with the highest byte first, so 14 becomes 00 00 00 0E.
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, while the checksum covers the type and the data but not
    // the length.
    return U32(static_cast<uint32_t>(data.size())) + type + data + U32(Crc32(type + data));
}

// A PNG by hand: the header's fields, then the rows (filter byte first) in one stored deflate block.
std::string HandMade(int w, int h, int depth, int colour, int interlace, const std::string& rows,
                     const std::string& extra = "") {
    std::string header = U32(static_cast<uint32_t>(w)) + U32(static_cast<uint32_t>(h));
    header += {static_cast<char>(depth), static_cast<char>(colour), 0, 0, static_cast<char>(interlace)};
    // Running Adler-32 sums over the uncompressed rows. The zlib stream ends with them, b in the
    // upper half and a in the lower.
    uint32_t a = 1, b = 0;
    for (unsigned char byte : rows) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block has a 16-bit length, so the rows may take at most 65535 bytes. The length and
    // its complement go low byte first, unlike PNG's own integers.
    const auto n = static_cast<uint16_t>(rows.size());
    std::string zlib = {0x78,
                        0x01,
                        0x01,
                        static_cast<char>(n & 0xFF),
                        static_cast<char>(n >> 8),
                        static_cast<char>(~n & 0xFF),
                        static_cast<char>((~n >> 8) & 0xFF)};
    zlib += rows + U32((b << 16) | a);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + extra + Chunk("IDAT", zlib) +
           Chunk("IEND", "");
}

TEST(PngDecoder, WhatItDoesNotTakeOrWhatIsBrokenIsRefusedWithAReason) {
    // Two RGB rows of two pixels: filter None, then Up.
    const std::string rows =
        std::string("\0\x10\x20\x30\x40\x50\x60", 7) + std::string("\x02\x01\x01\x01\x01\x01\x01", 7);
    const std::string good = HandMade(2, 2, 8, 2, 0, rows);
    {
        PngDecoder png;
        ASSERT_TRUE(png.Open(good)) << png.Error();
        ASSERT_TRUE(png.Decode()) << png.Error();
        EXPECT_EQ(png.Pitch(), 7u);
        // Pixels() starts after the first row's filter byte, and the pitch of 7 steps over the
        // next one. Index 7 is thus the second row's first byte, where Up adds the byte above:
        // 0x10 + 1 = 0x11. Index 12 is its last: 0x60 + 1 = 0x61.
        EXPECT_EQ(png.Pixels()[7], 0x11);
        EXPECT_EQ(png.Pixels()[12], 0x61);
    }
    std::string badCrc = good;
    // Byte 29 follows the 8-byte signature, 4 of length, 4 of type and 13 of header data.
    badCrc[29] ^= 1;  // IHDR's checksum
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;  // refused at Open, or opens and then fails to decode
    };
    // The last two cases have well-formed chunks with matching checksums, so they fail only once
    // the rows are unpacked: three rows need 21 bytes where 14 are stored, and PNG's filter types
    // end at 4.
    const std::vector<Case> cases = {
        {"empty", "", false},
        {"not a PNG", "GIF89a: a different picture", false},
        {"a checksum that does not match", badCrc, false},
        {"cut short", good.substr(0, good.size() - 20), false},
        {"a palette", HandMade(2, 2, 8, 3, 0, rows), false},
        {"16 bits a channel", HandMade(2, 2, 16, 2, 0, rows), false},
        {"interlaced", HandMade(2, 2, 8, 2, 1, rows), false},
        {"a transparent colour", HandMade(2, 2, 8, 2, 0, rows, Chunk("tRNS", std::string(6, '\0'))), false},
        {"an unknown critical chunk", HandMade(2, 2, 8, 2, 0, rows, Chunk("ZZZZ", "x")), false},
        {"no size", HandMade(0, 2, 8, 2, 0, rows), false},
        {"more rows than the data holds", HandMade(2, 3, 8, 2, 0, rows), true},
        {"an unknown row filter", HandMade(2, 2, 8, 2, 0, rows.substr(0, 7) + "\x05" + rows.substr(8)), true},
    };
    for (const Case& c : cases) {
        PngDecoder png;
        const bool opened = png.Open(c.bytes);
        EXPECT_EQ(opened, c.opens) << c.name << ": " << png.Error();
        if (opened) {
            EXPECT_FALSE(png.Decode()) << c.name;
            EXPECT_EQ(png.Pixels(), nullptr) << c.name;
        }
        EXPECT_FALSE(png.Error().empty()) << c.name;
    }
    // An ancillary chunk it does not know is skipped.
    PngDecoder png;
    // A lower-case first letter marks a chunk as ancillary, which is why tEXt may be passed over
    // while ZZZZ above may not.
    EXPECT_TRUE(png.Open(HandMade(2, 2, 8, 2, 0, rows, Chunk("tEXt", "Comment\0hello")))) << png.Error();
}

}  // namespace
}  // namespace snackboard
