// TextureCache: PNG files uploaded to one SDL renderer on first use, kept until the cache goes.
#pragma once

#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace snackboard {

struct CachedTexture {
    SDL_Texture* texture = nullptr;  // null: the file is missing or broken (warned once)
    int width = 0;
    int height = 0;
    bool opaque = false;  // the picture has no alpha channel, so a full-alpha draw needs no blending
};

class TextureCache {
public:
    // spritesDir is where sprites named without a path are found (<spritesDir>/<name>.png).
    TextureCache(SDL_Renderer* renderer, std::string spritesDir);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const CachedTexture& ForPath(const std::string& path);
    const CachedTexture& ForName(const std::string& spriteName);
    size_t Size() const { return textures.size(); }

private:
    SDL_Renderer* renderer;
    std::string spritesDir;
    std::map<std::string, CachedTexture, std::less<>> textures;
};

}  // namespace snackboard
