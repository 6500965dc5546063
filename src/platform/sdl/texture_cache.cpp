// Texture loading through SDL_image; a file that fails is remembered so it warns only once.
#include "platform/sdl/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/file_system.h"
#include "engine/log.h"

namespace snackboard {

TextureCache::TextureCache(SDL_Renderer* r, std::string dir) : renderer(r), spritesDir(std::move(dir)) {}

TextureCache::~TextureCache() {
    for (auto& [path, entry] : textures) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

const CachedTexture& TextureCache::ForPath(const std::string& path) {
    if (auto it = textures.find(path); it != textures.end()) return it->second;
    CachedTexture entry;
    if (SDL_Surface* surface = path.empty() ? nullptr : IMG_Load(path.c_str())) {
        entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        entry.opaque = !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && surface->format->palette == nullptr;
        SDL_FreeSurface(surface);
        if (!entry.texture) {
            Log::Warning("renderer: cannot upload texture {} ({}); it is not drawn", path, SDL_GetError());
        }
    } else {
        Log::Warning("renderer: cannot load texture \"{}\" ({}); it is not drawn", path, IMG_GetError());
    }
    return textures.emplace(path, entry).first->second;
}

const CachedTexture& TextureCache::ForName(const std::string& spriteName) {
    return ForPath(FileSystem::Join(spritesDir, spriteName + ".png"));
}

}  // namespace snackboard
