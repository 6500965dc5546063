// Worker threads pulling PNG paths off one queue; SDL_image decodes, SDL converts to the upload format.
#include "platform/sdl/texture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace snackboard {

TextureDecoder::TextureDecoder(std::vector<uint32_t> formats, int threads) : uploadFormats(std::move(formats)) {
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
}

TextureDecoder::Result TextureDecoder::Decode(const std::string& path, const std::vector<uint32_t>& formats) {
    Result result;
    SDL_Surface* loaded = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!loaded) {
        result.error = path.empty() ? "no file named" : IMG_GetError();
        return result;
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
    if (target != SDL_PIXELFORMAT_UNKNOWN) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, target, 0)) {
            SDL_FreeSurface(loaded);
            loaded = converted;
        }
    }
    result.surface = loaded;
    return result;
}

void TextureDecoder::Request(const std::string& path) {
    {
        std::lock_guard lock(mutex);
        if (workers.empty() || stopping || inFlight.count(path) || done.count(path)) return;
        inFlight[path] = 1;
        queue.push_back(path);
    }
    wake.notify_one();
}

bool TextureDecoder::IsKnown(const std::string& path) const {
    std::lock_guard lock(mutex);
    return inFlight.count(path) || done.count(path);
}

TextureDecoder::Result TextureDecoder::Take(const std::string& path) {
    {
        std::unique_lock lock(mutex);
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
    }
    return Decode(path, uploadFormats);
}

bool TextureDecoder::TakeAnyDone(std::string& path, Result& result) {
    std::lock_guard lock(mutex);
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
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) return;
            path = std::move(queue.front());
            queue.pop_front();
        }
        Result result = Decode(path, uploadFormats);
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
