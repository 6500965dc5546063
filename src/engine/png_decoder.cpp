// PNG chunks checked and joined, one libdeflate inflate, then the five row filters undone in place.
#include "engine/png_decoder.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace snackboard {

namespace {

// Decodes non-interlaced PNG files with 8-bit RGB or RGBA pixels. Open walks the chunks, checks
// them, reads the header and joins the compressed data; Decode, which needs a successful Open
// first, inflates that data in one call and undoes the row filters from the top down. Both return
// false on failure and leave a reason in error. The result in raw still has a filter byte ahead of
// each row, which readers must step over.
uint32_t U32(const char* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. Ties go to a,
// then b, and the order must match the encoder's. With a = 10, b = 20, c = 12 the target is 18,
// the distances are 8, 2 and 6, and the result is 20.
uint8_t Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes one row's filter; `prior` is the row above, unfiltered (zeros for the first row).
bool Unfilter(int filter, uint8_t* row, const uint8_t* prior, size_t bytes, size_t bpp) {
    // The casts wrap sums modulo 256, as the filters require: 250 + 10 gives 4. Bytes go left to
    // right because row[i - bpp] must already be unfiltered when it is read.
    switch (filter) {
        case 0: return true;
        case 1:
            for (size_t i = bpp; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
            return true;
        case 3:
            // The first pixel has no left neighbour, which counts as 0, so the average is half the
            // byte above.
            for (size_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i] / 2);
            for (size_t i = bpp; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + (row[i - bpp] + prior[i]) / 2);
            return true;
        case 4:
            // With left and upper left both 0, the Paeth choice is always the byte above, so it is
            // added directly.
            for (size_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
            for (size_t i = bpp; i < bytes; ++i) {
                row[i] = static_cast<uint8_t>(row[i] + Paeth(row[i - bpp], prior[i], prior[i - bpp]));
            }
            return true;
        default: return false;
    }
}

}  // namespace

bool PngDecoder::Open(std::string_view bytes) {
    file = bytes;
    idat.clear();
    raw.reset();
    width = height = channels = 0;
    error.clear();
    if (file.size() < 8 || file.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        error = "not a PNG file";
        return false;
    }
    size_t at = 8;
    bool header = false, end = false;
    while (!end) {
        // A chunk takes 12 bytes besides its data: 4 each for length, type and checksum. at never
        // passes the file size, so this subtraction cannot wrap, and once 12 bytes are known to
        // remain, neither can the one in the length check below.
        if (file.size() - at < 12) {
            error = "the file ends inside a chunk";
            return false;
        }
        const uint32_t length = U32(file.data() + at);
        const std::string_view type = file.substr(at + 4, 4);
        if (length > file.size() - at - 12) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const char* data = file.data() + at + 8;
        // The checksum covers the type and the data but not the length field, hence the start at
        // the type and the 4 extra bytes.
        if (libdeflate_crc32(0, file.data() + at + 4, length + 4) != U32(data + length)) {
            error = "a chunk's checksum does not match";
            return false;
        }
        if (!header) {
            if (type != "IHDR" || length != 13) {
                error = "the file does not start with its header";
                return false;
            }
            header = true;
            const uint32_t w = U32(data), h = U32(data + 4);
            const auto depth = static_cast<uint8_t>(data[8]), colour = static_cast<uint8_t>(data[9]);
            // The product is taken in 64 bits because two sides of 2^24 overflow 32. A 16384 x
            // 16384 image is exactly 2^28 pixels and still passes.
            if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24) || uint64_t{w} * h > (uint64_t{1} << 28)) {
                error = "an image size this decoder does not take";
                return false;
            }
            if (depth != 8 || (colour != 2 && colour != 6) || data[10] != 0 || data[11] != 0 || data[12] != 0) {
                error = "a pixel layout this decoder does not take";
                return false;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            channels = colour == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of one zlib stream, so they must be joined in file order
            // before inflating.
            idat.append(data, length);
        } else if (type == "tRNS") {
            // A transparent colour: the general decoder turns it into the colour key it expects.
            error = "a transparent colour";
            return false;
        } else if (type == "IEND") {
            end = true;
        } else if (!(type[0] & 0x20)) {
            // A clear 0x20 bit means an upper-case first letter, PNG's mark for a critical chunk.
            // PLTE is therefore refused, while tEXt is skipped.
            error = "a critical chunk this decoder does not know";
            return false;
        }
        at += 12 + length;
    }
    if (idat.empty()) {
        error = "no image data";
        return false;
    }
    return true;
}

bool PngDecoder::Decode() {
    const size_t bpp = static_cast<size_t>(channels);
    const size_t rowBytes = static_cast<size_t>(width) * bpp;
    const size_t rows = static_cast<size_t>(height);
    // Drops any earlier image first, so a failed decode leaves raw empty.
    raw.reset();
    if (channels == 0) {
        error = "nothing opened to decode";
        return false;
    }
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    // Each row is its filter byte and its pixels. Not zeroed: the inflate writes every byte or fails.
    const size_t size = rows * (rowBytes + 1);
    // The nothrow form gives null on failure, so one check covers both allocations. A 100 x 50
    // RGBA image needs 50 * 401 = 20050 bytes.
    std::unique_ptr<uint8_t[]> buffer(inflater ? new (std::nothrow) uint8_t[size] : nullptr);
    if (!buffer) {
        error = "out of memory";
        return false;
    }
    size_t got = 0;
    // Because got is passed, libdeflate also reports success for a stream that ends early; without
    // the size comparison the rest of the buffer would be read uninitialised.
    if (libdeflate_zlib_decompress(inflater.get(), idat.data(), idat.size(), buffer.get(), size, &got) !=
            LIBDEFLATE_SUCCESS ||
        got != size) {
        error = "the image data does not inflate to the image's size";
        return false;
    }
    std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* prior = zeros.data();
    for (size_t y = 0; y < rows; ++y) {
        uint8_t* row = buffer.get() + y * (rowBytes + 1);
        if (!Unfilter(row[0], row + 1, prior, rowBytes, bpp)) {
            error = "a row has an unknown filter";
            return false;
        }
        // The next row's filter works from this row's finished bytes, so rows cannot be taken out
        // of order.
        prior = row + 1;
    }
    raw = std::move(buffer);
    return true;
}

}  // namespace snackboard
