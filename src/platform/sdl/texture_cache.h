// TextureCache: PNG files uploaded to one SDL renderer on first use, kept until the cache goes.
//
// Files can be asked for ahead of use (Prefetch): worker threads decode them while frames go on,
// and the upload happens when the picture is first drawn or when the frame has time for it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace snackboard {

class TextureDecoder;

// A number no other texture of this run has had, so a drawing can be recognised again even
// when a freed texture's address is reused.
uint64_t NextTextureSerial();

struct CachedTexture {
    SDL_Texture* texture = nullptr;  // null: the file is missing or broken (warned once)
    int width = 0;
    int height = 0;
    bool opaque = false;  // the picture has no alpha channel, so a full-alpha draw needs no blending
    uint64_t serial = 0;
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
    std::string PathOf(const std::string& spriteName) const;
    bool Has(const std::string& path) const { return textures.count(path) > 0; }

    // Starts decoding the file on a worker unless it is loaded or on its way.
    void Prefetch(const std::string& path);
    // Uploads up to maxCount pictures the workers have finished; the number uploaded.
    int UploadFinished(int maxCount);
    size_t Size() const { return textures.size(); }

private:
    const CachedTexture& Upload(const std::string& path, SDL_Surface* surface, const std::string& error);

    SDL_Renderer* renderer;
    std::string spritesDir;
    std::unique_ptr<TextureDecoder> decoder;
    std::map<std::string, CachedTexture, std::less<>> textures;
};

}  // namespace snackboard
