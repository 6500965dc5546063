// Worker threads pulling PNG paths off one queue; SDL_image decodes, SDL converts to the upload format.
#include "platform/sdl/texture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace snackboard {

namespace {

struct Preloads {
    std::mutex mutex;
    std::map<std::string, std::shared_future<TextureDecoder::Result>> pending;
};

Preloads& EarlyPictures() {
    static Preloads preloads;
    return preloads;
}

}  // namespace

void TextureDecoder::Preload(const std::vector<std::string>& paths) {
    Preloads& preloads = EarlyPictures();
    std::lock_guard lock(preloads.mutex);
    for (const std::string& path : paths) {
        if (preloads.pending.count(path)) continue;
        try {
            preloads.pending[path] = std::async(std::launch::async, [path] {
                                         Result result = Decode(path, {});
                                         SDL_TLSCleanup();
                                         return result;
                                     }).share();
        } catch (const std::system_error&) {
            // No thread to spare: it is decoded when first drawn.
        }
    }
}

void TextureDecoder::DropPreloaded() {
    std::map<std::string, std::shared_future<Result>> pending;
    {
        Preloads& preloads = EarlyPictures();
        std::lock_guard lock(preloads.mutex);
        pending.swap(preloads.pending);
    }
    for (auto& [path, future] : pending) {
        if (SDL_Surface* surface = future.get().surface) SDL_FreeSurface(surface);
    }
}

TextureDecoder::TextureDecoder(std::vector<uint32_t> formats, int threads) : uploadFormats(std::move(formats)) {
    {
        Preloads& preloads = EarlyPictures();
        std::lock_guard lock(preloads.mutex);
        preloaded.swap(preloads.pending);
    }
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
    }
    return Decode(path, uploadFormats);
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
