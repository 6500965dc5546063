// Texture loading: SDL_image decodes (on workers when asked ahead), the main thread uploads; a file that fails is
// remembered so it warns only once.
#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <utility>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/threading.h"
#include "platform/sdl/texture_decoder.h"

namespace snackboard {

namespace {

std::vector<uint32_t> UploadFormats(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // With an empty list Decode picks no target format, and the conversion is left to the upload.
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return {};
    return {info.texture_formats, info.texture_formats + info.num_texture_formats};
}

int DecoderThreads() {
    if constexpr (!kThreadsAvailable) return 0;  // every picture decodes when it is taken
    unsigned cores = std::thread::hardware_concurrency();
    // One core is left to the main thread: 8 cores give 3 workers and 2 give 1. An unknown count
    // is reported as 0 and also gives 1, without the subtraction wrapping.
    return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u));
}

}  // namespace

uint64_t NextTextureSerial() {
    // Counting starts at 1, so a serial of 0 marks an entry that got no texture. TextCache draws
    // from the same counter.
    static std::atomic<uint64_t> next{1};
    return next++;
}

TextureCache::TextureCache(SDL_Renderer* r, std::string dir) : renderer(r), spritesDir(std::move(dir)) {
    // Made in the body because shrink is declared after decoder and would not be set yet in the
    // initialiser list.
    decoder = std::make_unique<TextureDecoder>(UploadFormats(renderer), DecoderThreads(), shrink);
}

TextureCache::~TextureCache() {
    decoder.reset();  // workers stop before the textures go
    for (auto& [path, entry] : textures) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

void TextureCache::SetShrink(int factor) {
    // Rounds down to a supported factor: 3 becomes 2, 7 becomes 4, and zero or less becomes 1.
    factor = factor >= 4 ? 4 : factor >= 2 ? 2 : 1;
    if (factor == shrink) return;
    shrink = factor;
    // Pictures decoded ahead at the old size are brought to the new one when uploaded.
    decoder->SetShrink(shrink);
    for (auto& [path, entry] : textures) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    // Ends every reference ForPath has returned. Failed files are forgotten too, so they are tried
    // again.
    textures.clear();
}

// Takes over the decoded surface and frees it. Callers first check that the path has no entry,
// since replacing one would not destroy its texture.
const CachedTexture& TextureCache::Upload(const std::string& path, TextureDecoder::Result decoded) {
    CachedTexture entry;
    SDL_Surface* surface = decoded.surface;
    int shrunk = decoded.shrink;
    // Decoded ahead at another size (before the window knew its own): bring it to this one.
    if (surface && shrunk != shrink) {
        SDL_Surface* resized = nullptr;
        // Averaging can only go further down: from 1 to 4 by 4, or from 2 to 4 by 2.
        if (shrunk < shrink && shrink % shrunk == 0) resized = TextureDecoder::Shrunk(surface, shrink / shrunk);
        // Going from 4 back to 2 needs pixels that are gone, so the file is decoded again on this
        // thread. If that fails, the old surface is uploaded at its old size.
        if (!resized && shrunk > 1) {
            TextureDecoder::Result again = TextureDecoder::Decode(path, UploadFormats(renderer), shrink);
            resized = again.surface;
            shrunk = again.shrink;
        } else if (resized) {
            shrunk = shrink;
        }
        if (resized) {
            SDL_FreeSurface(surface);
            surface = resized;
        }
    }
    if (surface) {
        entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
        entry.textureWidth = surface->w;
        entry.textureHeight = surface->h;
        // Layout keeps the size of the art: a picture 101 wide at shrink 2 has a texture 51 wide
        // but a width of 101.
        entry.width = decoded.artWidth > 0 ? decoded.artWidth : surface->w;
        entry.height = decoded.artHeight > 0 ? decoded.artHeight : surface->h;
        // A palette format counts as having no alpha although its entries may be transparent,
        // hence the second test.
        entry.opaque = !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && surface->format->palette == nullptr;
        entry.serial = NextTextureSerial();
        SDL_FreeSurface(surface);
        if (!entry.texture) {
            Log::Warning("renderer: cannot upload texture {} ({}); it is not drawn", path, SDL_GetError());
        }
    } else {
        Log::Warning("renderer: cannot load texture \"{}\" ({}); it is not drawn", path, decoded.error);
    }
    return textures.insert_or_assign(path, entry).first->second;
}

const CachedTexture& TextureCache::ForPath(const std::string& path) {
    if (auto it = textures.find(path); it != textures.end()) return it->second;
    // Decodes here if no worker has begun the file, and waits if one is busy with it.
    TextureDecoder::Result decoded = decoder->Take(path);
    return Upload(path, std::move(decoded));
}

std::string TextureCache::PathOf(const std::string& spriteName) const {
    return FileSystem::Join(spritesDir, spriteName + ".png");
}

const CachedTexture& TextureCache::ForName(const std::string& spriteName) { return ForPath(PathOf(spriteName)); }

void TextureCache::Prefetch(const std::string& path) {
    if (path.empty() || textures.count(path)) return;
    decoder->Request(path);
}

int TextureCache::UploadFinished(int maxCount) {
    int uploaded = 0;
    std::string path;
    TextureDecoder::Result result;
    // The count is tested first, because a result once taken has left the decoder and must be
    // uploaded or freed here.
    while (uploaded < maxCount && decoder->TakeAnyDone(path, result)) {
        if (textures.count(path)) {
            // The existing texture stays, as callers may hold a reference to its entry; this
            // result does not count towards maxCount.
            if (result.surface) SDL_FreeSurface(result.surface);
            continue;
        }
        Upload(path, std::move(result));
        ++uploaded;
    }
    return uploaded;
}

}  // namespace snackboard
