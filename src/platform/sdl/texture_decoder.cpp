// Worker threads pulling PNG paths off one queue; our decoder (SDL_image for other layouts) reads, SDL converts.
#include "platform/sdl/texture_decoder.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/file_system.h"
#include "engine/png_decoder.h"
#include "engine/read_ahead.h"
#include "platform/sdl/image_library.h"

namespace snackboard {

namespace {

ReadAhead<TextureDecoder::Result>& EarlyPictures() {
    static ReadAhead<TextureDecoder::Result> pictures;
    return pictures;
}

}  // namespace

void TextureDecoder::Preload(const std::vector<std::string>& paths, int shrink) {
    // One thread, in the order given: the window's first frame is some 40 ms away, and more
    // threads would crowd the main thread while it opens the window. Without a thread, each is
    // decoded when first drawn.
    EarlyPictures().Start(paths, 1, [shrink](const std::string& path) {
        Result result = Decode(path, {}, shrink);
        SDL_TLSCleanup();
        return result;
    });
}

void TextureDecoder::DropPreloaded() {
    for (auto& [path, future] : EarlyPictures().TakeAll()) {
        if (SDL_Surface* surface = future.get().surface) SDL_FreeSurface(surface);
    }
}

TextureDecoder::TextureDecoder(std::vector<uint32_t> formats, int threads, int shrinkBy)
    : uploadFormats(std::move(formats)), shrink(shrinkBy) {
    preloaded = EarlyPictures().TakeAll();
    for (int i = 0; i < threads; ++i) workers.emplace_back([this] { Work(); });
}

TextureDecoder::~TextureDecoder() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    for (auto& worker : workers) worker.join();
    for (auto& [path, result] : done) {
        if (result.surface) SDL_FreeSurface(result.surface);
    }
    for (auto& [path, future] : preloaded) {
        if (SDL_Surface* surface = future.get().surface) SDL_FreeSurface(surface);
    }
}

namespace {

// Our own art decodes on the fast path; any other PNG (or a broken one) goes to SDL_image, which
// knows every layout and reports the error. `png` keeps the pixels a fast-path surface shows.
SDL_Surface* Load(const std::string& path, PngDecoder& png, std::string& error) {
    ReadResult file = FileSystem::ReadFile(path);
    if (!file.ok) {
        error = file.error;
        return nullptr;
    }
    if (png.Open(file.bytes) && png.Decode()) {
        // The same formats SDL_image gives these layouts, over the decoder's buffer.
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(png.Pixels()), png.Width(), png.Height(), png.Channels() * 8,
            static_cast<int>(png.Pitch()), png.Channels() == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
        if (view) return view;
    }
    SDL_RWops* memory = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    const ImageLibrary* image = ImageLibrary::Get();
    SDL_Surface* loaded = memory && image ? image->loadRw(memory, 1) : nullptr;
    if (!loaded) error = image ? SDL_GetError() : "no SDL_image to read this layout";
    if (memory && !image) SDL_RWclose(memory);
    return loaded;
}

// The byte of a pixel that holds alpha, or -1.
int AlphaByte(const SDL_PixelFormat& format) {
    if (format.Amask == 0) return -1;
    for (int k = 0; k < format.BytesPerPixel; ++k) {
        if (format.Amask == (0xFFu << (8 * k))) {
            return SDL_BYTEORDER == SDL_LIL_ENDIAN ? k : format.BytesPerPixel - 1 - k;
        }
    }
    return -2;  // alpha that is not a whole byte
}

}  // namespace

namespace {

// One output row of Shrunk, with the pixel layout known to the compiler. Whole opaque blocks
// (nearly every block of the art) divide by a shift; only blocks with some transparency divide.
template <int Bpp, int Alpha>
void ShrinkRow(const SDL_Surface& source, int y0, int y1, int factor, uint8_t* out, int outWidth) {
    const auto* in = static_cast<const uint8_t*>(source.pixels);
    const int shift = factor == 4 ? 4 : 2;  // log2 of a whole block's pixel count
    int ox = 0;
    if (factor == 2 && y1 - y0 == 2) {
        // The common case in straight-line code: two rows, pairs of pixels.
        const uint8_t* a = in + static_cast<ptrdiff_t>(y0) * source.pitch;
        const uint8_t* b = a + source.pitch;
        for (; ox < source.w / 2; ++ox, a += 2 * Bpp, b += 2 * Bpp) {
            uint8_t* q = out + static_cast<ptrdiff_t>(ox) * Bpp;
            if constexpr (Alpha >= 0) {
                const uint32_t wa = a[Alpha], wb = a[Bpp + Alpha], wc = b[Alpha], wd = b[Bpp + Alpha];
                const uint32_t alphaSum = wa + wb + wc + wd;
                if (alphaSum != 4 * 255) {
                    for (int c = 0; c < Bpp; ++c) {
                        if (c == Alpha) {
                            q[c] = static_cast<uint8_t>((alphaSum + 2) >> 2);
                        } else {
                            const uint32_t sum = a[c] * wa + a[Bpp + c] * wb + b[c] * wc + b[Bpp + c] * wd;
                            q[c] = static_cast<uint8_t>(alphaSum == 0 ? 0 : (sum + alphaSum / 2) / alphaSum);
                        }
                    }
                    continue;
                }
            }
            for (int c = 0; c < Bpp; ++c) {
                q[c] = static_cast<uint8_t>((uint32_t{a[c]} + a[Bpp + c] + b[c] + b[Bpp + c] + 2) >> 2);
            }
        }
    }
    for (; ox < outWidth; ++ox) {
        const int x0 = ox * factor, x1 = std::min(source.w, x0 + factor);
        uint32_t plain[Bpp] = {};
        uint32_t weighted[Bpp] = {};
        uint32_t alphaSum = 0;
        for (int y = y0; y < y1; ++y) {
            const uint8_t* p = in + static_cast<ptrdiff_t>(y) * source.pitch + static_cast<ptrdiff_t>(x0) * Bpp;
            for (int x = x0; x < x1; ++x, p += Bpp) {
                for (int c = 0; c < Bpp; ++c) plain[c] += p[c];
                if constexpr (Alpha >= 0) {
                    const uint32_t a = p[Alpha];
                    alphaSum += a;
                    for (int c = 0; c < Bpp; ++c) weighted[c] += p[c] * a;
                }
            }
        }
        const auto count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
        const bool whole = count == (1u << shift);
        const bool opaque = Alpha < 0 || alphaSum == 255 * count;
        uint8_t* q = out + static_cast<ptrdiff_t>(ox) * Bpp;
        for (int c = 0; c < Bpp; ++c) {
            uint32_t v;
            if (c == Alpha || opaque) {
                v = whole ? (plain[c] + (count >> 1)) >> shift : (plain[c] + count / 2) / count;
            } else {
                v = alphaSum == 0 ? 0 : (weighted[c] + alphaSum / 2) / alphaSum;
            }
            q[c] = static_cast<uint8_t>(v);
        }
    }
}

// A surface of its own with the view's pixels and blend mode.
SDL_Surface* CopyOf(SDL_Surface* view) {
    SDL_Surface* copy =
        SDL_CreateRGBSurfaceWithFormat(0, view->w, view->h, view->format->BitsPerPixel, view->format->format);
    if (!copy) return nullptr;
    const size_t row = static_cast<size_t>(view->w) * view->format->BytesPerPixel;
    for (int y = 0; y < view->h; ++y) {
        std::memcpy(static_cast<uint8_t*>(copy->pixels) + static_cast<ptrdiff_t>(y) * copy->pitch,
                    static_cast<const uint8_t*>(view->pixels) + static_cast<ptrdiff_t>(y) * view->pitch, row);
    }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_GetSurfaceBlendMode(view, &mode) == 0) SDL_SetSurfaceBlendMode(copy, mode);
    return copy;
}

}  // namespace

SDL_Surface* TextureDecoder::Shrunk(SDL_Surface* source, int factor) {
    if (!source || factor < 2) return nullptr;
    const SDL_PixelFormat& format = *source->format;
    const int bpp = format.BytesPerPixel;
    const int alpha = AlphaByte(format);
    if (format.palette || (bpp != 3 && bpp != 4) || alpha == -2) return nullptr;
    const int w = (source->w + factor - 1) / factor, h = (source->h + factor - 1) / factor;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, format.BitsPerPixel, format.format);
    if (!out) return nullptr;
    if (SDL_MUSTLOCK(source)) SDL_LockSurface(source);
    for (int oy = 0; oy < h; ++oy) {
        const int y0 = oy * factor, y1 = std::min(source->h, y0 + factor);
        uint8_t* row = static_cast<uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(oy) * out->pitch;
        if (bpp == 3) {
            ShrinkRow<3, -1>(*source, y0, y1, factor, row, w);
        } else if (alpha == 3) {
            ShrinkRow<4, 3>(*source, y0, y1, factor, row, w);
        } else if (alpha == 0) {
            ShrinkRow<4, 0>(*source, y0, y1, factor, row, w);
        } else if (alpha < 0) {
            ShrinkRow<4, -1>(*source, y0, y1, factor, row, w);
        } else if (alpha == 1) {
            ShrinkRow<4, 1>(*source, y0, y1, factor, row, w);
        } else {
            ShrinkRow<4, 2>(*source, y0, y1, factor, row, w);
        }
    }
    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_GetSurfaceBlendMode(source, &mode) == 0) SDL_SetSurfaceBlendMode(out, mode);
    return out;
}

TextureDecoder::Result TextureDecoder::Decode(const std::string& path, const std::vector<uint32_t>& formats,
                                              int shrink) {
    Result result;
    PngDecoder png;
    SDL_Surface* loaded = path.empty() ? nullptr : Load(path, png, result.error);
    if (!loaded) {
        if (path.empty()) result.error = "no file named";
        return result;
    }
    result.artWidth = loaded->w;
    result.artHeight = loaded->h;
    // A view of the decoder's pixels is always replaced by a surface of its own below.
    bool borrowed = (loaded->flags & SDL_PREALLOC) != 0;
    auto replace = [&](SDL_Surface* with) {
        SDL_FreeSurface(loaded);
        loaded = with;
        borrowed = false;
    };
    // Averaged before converting: a quarter of the pixels to convert, and conversion only moves bytes.
    if (shrink > 1) {
        if (SDL_Surface* smaller = Shrunk(loaded, shrink)) {
            replace(smaller);
            result.shrink = shrink;
        }
    }
    // The renderer would convert on upload; doing it here keeps the main thread to a copy. Palettes
    // and colour keys are left to SDL, which turns them into alpha its own way.
    const uint32_t own = loaded->format->format;
    uint32_t target = SDL_PIXELFORMAT_UNKNOWN;
    bool taken = std::find(formats.begin(), formats.end(), own) != formats.end();
    if (!taken && !loaded->format->palette && !SDL_HasColorKey(loaded)) {
        const bool alpha = SDL_ISPIXELFORMAT_ALPHA(own);
        for (uint32_t f : formats) {
            if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_ISPIXELFORMAT_ALPHA(f) == alpha) {
                target = f;
                break;
            }
        }
    }
    if (target != SDL_PIXELFORMAT_UNKNOWN || borrowed) {
        SDL_Surface* converted =
            target != SDL_PIXELFORMAT_UNKNOWN ? SDL_ConvertSurfaceFormat(loaded, target, 0) : CopyOf(loaded);
        if (converted) {
            replace(converted);
        } else if (borrowed) {
            result.error = SDL_GetError();
            SDL_FreeSurface(loaded);
            return result;
        }
    }
    result.surface = loaded;
    return result;
}

void TextureDecoder::SetShrink(int factor) {
    std::lock_guard lock(mutex);
    shrink = factor;
}

void TextureDecoder::Request(const std::string& path) {
    {
        std::lock_guard lock(mutex);
        if (workers.empty() || stopping || inFlight.count(path) || done.count(path) || preloaded.count(path)) return;
        inFlight[path] = 1;
        queue.push_back(path);
    }
    wake.notify_one();
}

bool TextureDecoder::IsKnown(const std::string& path) const {
    std::lock_guard lock(mutex);
    return inFlight.count(path) || done.count(path) || preloaded.count(path);
}

TextureDecoder::Result TextureDecoder::Take(const std::string& path) {
    int factor = 1;
    {
        std::unique_lock lock(mutex);
        if (auto early = preloaded.find(path); early != preloaded.end()) {
            std::shared_future<Result> future = std::move(early->second);
            preloaded.erase(early);
            lock.unlock();
            return future.get();
        }
        // Not started yet: decode it here rather than wait behind the queue.
        if (auto queued = std::find(queue.begin(), queue.end(), path); queued != queue.end()) {
            queue.erase(queued);
            inFlight.erase(path);
        }
        finished.wait(lock, [&] { return !inFlight.count(path); });
        if (auto it = done.find(path); it != done.end()) {
            Result result = std::move(it->second);
            done.erase(it);
            return result;
        }
        factor = shrink;
    }
    return Decode(path, uploadFormats, factor);
}

bool TextureDecoder::TakeAnyDone(std::string& path, Result& result) {
    std::lock_guard lock(mutex);
    for (auto it = preloaded.begin(); it != preloaded.end(); ++it) {
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
        path = it->first;
        result = it->second.get();
        preloaded.erase(it);
        return true;
    }
    if (done.empty()) return false;
    auto it = done.begin();
    path = it->first;
    result = std::move(it->second);
    done.erase(it);
    return true;
}

void TextureDecoder::Work() {
    WorkUntilStopped();
    // SDL keeps its error text per thread and frees it only for threads it made itself.
    SDL_TLSCleanup();
}

void TextureDecoder::WorkUntilStopped() {
    for (;;) {
        std::string path;
        int factor = 1;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) return;
            path = std::move(queue.front());
            queue.pop_front();
            factor = shrink;
        }
        Result result = Decode(path, uploadFormats, factor);
        {
            std::lock_guard lock(mutex);
            inFlight.erase(path);
            if (stopping) {
                if (result.surface) SDL_FreeSurface(result.surface);
                return;
            }
            done[path] = std::move(result);
        }
        finished.notify_all();
    }
}

}  // namespace snackboard
