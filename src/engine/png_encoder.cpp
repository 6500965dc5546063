// PNG chunks around one libdeflate zlib stream; CRCs from libdeflate too.
#include "engine/png_encoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace snackboard {

namespace {

// Writes the high byte first, the byte order PNG uses for its integers: 13 goes out as 00 00 00
// 0d, whatever the machine's own order.
void PutU32(std::string& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

// The length field counts the data alone, while the CRC covers the type and the data. So typeAt is
// taken after the length is written, and the checksum runs over data.size() + 4 bytes before its
// own four are appended.
void PutChunk(std::string& out, const char type[4], std::string_view data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    size_t typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    uint32_t crc = libdeflate_crc32(0, out.data() + typeAt, data.size() + 4);
    PutU32(out, crc);
}

// Stops at the first pixel whose alpha is not 255, so only a fully opaque picture costs a whole
// pass.
bool AllOpaque(const uint8_t* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        if (rgba[i * 4 + 3] != 255) return false;
    }
    return true;
}

// Lets the unique_ptr in Encode free the compressor on each return path, early failures included.
struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

std::string PngEncoder::Encode(int width, int height, const uint8_t* rgba, int level) {
    if (width <= 0 || height <= 0 || !rgba) return {};
    // PNG sizes are 31-bit, and one IDAT chunk must stay below 2^31 bytes.
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    // Keeps the raw buffer below 2^31 bytes too. One-pixel-wide RGBA is the worst case: 2^28 rows
    // of 4 + 1 bytes come to about 1.34 billion.
    if (w * h > (size_t{1} << 28)) return {};
    const size_t pixels = w * h;
    const bool opaque = AllOpaque(rgba, pixels);
    const size_t channels = opaque ? 3 : 4;
    // An opaque row 100 pixels wide takes 301 bytes, one with alpha 401.
    const size_t stride = w * channels + 1;  // each row starts with its filter byte (0: none)

    std::vector<uint8_t> raw(stride * h);
    for (size_t y = 0; y < h; ++y) {
        uint8_t* out = &raw[y * stride];
        *out++ = 0;
        const uint8_t* row = rgba + y * w * 4;
        // With alpha kept, source and output pixels have the same layout, so a row copies whole;
        // otherwise each pixel is repacked without its fourth byte.
        if (!opaque) {
            std::memcpy(out, row, w * 4);
            continue;
        }
        for (size_t x = 0; x < w; ++x) {
            out[x * 3] = row[x * 4];
            out[x * 3 + 1] = row[x * 4 + 1];
            out[x * 3 + 2] = row[x * 4 + 2];
        }
    }

    // The clamp turns a level outside 1 to 12 into the nearest one libdeflate accepts, so a null
    // here is not down to the level.
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(std::clamp(level, 1, 12)));
    if (!compressor) return {};
    // Sized for the worst case, as incompressible pixels can come out slightly larger than they
    // went in; the resize below cuts it to the bytes really written.
    std::string idat(libdeflate_zlib_compress_bound(compressor.get(), raw.size()), '\0');
    size_t packed = libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), idat.data(), idat.size());
    if (packed == 0 || packed > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return {};
    idat.resize(packed);

    std::string header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    // Bit depth 8; colour type 2 (RGB) or 6 (RGBA); deflate; adaptive filtering; no interlace.
    const char rest[5] = {8, static_cast<char>(opaque ? 2 : 6), 0, 0, 0};
    header.append(rest, 5);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The fixed parts take 57 bytes: 8 of signature, 25 for IHDR, and 12 each around the IDAT data
    // and for the empty IEND. 64 therefore avoids a second allocation.
    png.reserve(packed + 64);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", idat);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace snackboard
