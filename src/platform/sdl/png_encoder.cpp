// PNG chunks around one zlib stream made of row bands deflated at once on several threads.
//
// Each band is deflated on its own (no history shared across bands) and all but the last end with
// a sync flush, which closes on a byte boundary with a non-final block, so the bands joined are
// one valid stream; their checksums combine into the stream's. Each band is its own IDAT chunk.
#include "platform/sdl/png_encoder.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace snackboard {

namespace {

// Fewer rows than this per band and the threads cost more than they save.
constexpr size_t kMinBandRows = 64;
constexpr size_t kMaxBands = 8;

void PutU32(std::string& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

void PutChunk(std::string& out, const char type[4], std::string_view data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    size_t typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    uint32_t crc = libdeflate_crc32(0, out.data() + typeAt, data.size() + 4);
    PutU32(out, crc);
}

// Runs work(0 .. count-1), all but the first on threads of their own; on the caller alone when no
// thread can be had.
template <typename Work>
void ForEachBand(size_t count, const Work& work) {
    std::vector<std::thread> threads;
    size_t next = 1;
    for (; next < count; ++next) {
        try {
            threads.emplace_back([&work, next] { work(next); });
        } catch (const std::system_error&) {
            break;
        }
    }
    work(0);
    for (size_t i = next; i < count; ++i) work(i);
    for (auto& t : threads) t.join();
}

struct Band {
    size_t firstRow = 0;
    size_t rows = 0;
    bool opaque = true;
    bool ok = false;
    std::string deflated;
    uint32_t adler = 0;
    size_t rawBytes = 0;
};

}  // namespace

std::string PngEncoder::Encode(int width, int height, const uint8_t* rgba, int level) {
    if (width <= 0 || height <= 0 || !rgba) return {};
    // PNG sizes are 31-bit, and one IDAT chunk must stay below 2^31 bytes.
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    if (w * h > (size_t{1} << 28)) return {};
    level = std::clamp(level, 1, 9);

    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t count = std::clamp(h / kMinBandRows, size_t{1}, std::min(cores, kMaxBands));
    std::vector<Band> bands(count);
    for (size_t i = 0; i < count; ++i) {
        bands[i].firstRow = h * i / count;
        bands[i].rows = h * (i + 1) / count - bands[i].firstRow;
    }

    ForEachBand(count, [&](size_t i) {
        Band& band = bands[i];
        const uint8_t* pixel = rgba + band.firstRow * w * 4;
        for (size_t p = 0, n = band.rows * w; p < n; ++p) {
            if (pixel[p * 4 + 3] != 255) {
                band.opaque = false;
                break;
            }
        }
    });
    const bool opaque = std::all_of(bands.begin(), bands.end(), [](const Band& b) { return b.opaque; });
    const size_t channels = opaque ? 3 : 4;
    const size_t stride = w * channels + 1;  // each row starts with its filter byte (0: none)

    ForEachBand(count, [&](size_t i) {
        Band& band = bands[i];
        z_stream stream{};
        if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
        band.rawBytes = band.rows * stride;
        // Only the bytes written are touched, so an over-large bound costs no memory. A sync flush
        // adds an empty stored block: five bytes past what finishing would need.
        const size_t bound = deflateBound(&stream, static_cast<uLong>(band.rawBytes)) + 16;
        std::unique_ptr<char[]> out(new (std::nothrow) char[bound]);
        // Rows are converted a few at a time into one small buffer that stays in the cache.
        const size_t chunkRows = std::max<size_t>(1, (64 * 1024) / stride);
        std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[chunkRows * stride]);
        if (!out || !raw) {
            deflateEnd(&stream);
            return;
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.get());
        stream.avail_out = static_cast<uInt>(bound);
        band.adler = static_cast<uint32_t>(adler32_z(0, nullptr, 0));
        const bool last = i + 1 == bands.size();
        bool ok = true;
        for (size_t done = 0; done < band.rows && ok;) {
            const size_t rows = std::min(chunkRows, band.rows - done);
            for (size_t y = 0; y < rows; ++y) {
                uint8_t* row = &raw[y * stride];
                *row++ = 0;
                const uint8_t* in = rgba + (band.firstRow + done + y) * w * 4;
                if (!opaque) {
                    std::memcpy(row, in, w * 4);
                    continue;
                }
                for (size_t x = 0; x < w; ++x) {
                    row[x * 3] = in[x * 4];
                    row[x * 3 + 1] = in[x * 4 + 1];
                    row[x * 3 + 2] = in[x * 4 + 2];
                }
            }
            done += rows;
            band.adler = static_cast<uint32_t>(adler32_z(band.adler, raw.get(), rows * stride));
            stream.next_in = raw.get();
            stream.avail_in = static_cast<uInt>(rows * stride);
            const int flush = done < band.rows ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
            const int status = deflate(&stream, flush);
            ok = stream.avail_in == 0 && (flush == Z_FINISH ? status == Z_STREAM_END : status == Z_OK);
        }
        band.ok = ok;
        band.deflated.assign(out.get(), stream.total_out);
        deflateEnd(&stream);
    });

    size_t packed = 6;
    uint32_t adler = static_cast<uint32_t>(adler32_z(0, nullptr, 0));
    for (const Band& band : bands) {
        if (!band.ok) return {};
        packed += band.deflated.size();
        adler = static_cast<uint32_t>(adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawBytes)));
    }
    if (packed > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return {};

    std::string header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    // Bit depth 8; colour type 2 (RGB) or 6 (RGBA); deflate; adaptive filtering; no interlace.
    const char rest[5] = {8, static_cast<char>(opaque ? 2 : 6), 0, 0, 0};
    header.append(rest, 5);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(packed + 64 + 12 * count);
    PutChunk(png, "IHDR", header);
    // The zlib header: deflate with a 32 KiB window, no dictionary (0x7801 is a multiple of 31).
    bands.front().deflated.insert(0, "\x78\x01", 2);
    PutU32(bands.back().deflated, adler);
    for (const Band& band : bands) PutChunk(png, "IDAT", band.deflated);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace snackboard
