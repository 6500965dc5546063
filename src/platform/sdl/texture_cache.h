// TextureCache: PNG files uploaded to one SDL renderer on first use, kept until the cache goes.
//
// Files can be asked for ahead of use (Prefetch): worker threads decode them while frames go on,
// and the upload happens when the picture is first drawn or when the frame has time for it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/sdl/texture_decoder.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace snackboard {

// A number no other texture of this run has had, so a drawing can be recognised again even
// when a freed texture's address is reused.
uint64_t NextTextureSerial();

struct CachedTexture {
    SDL_Texture* texture = nullptr;  // null: the file is missing or broken (warned once)
    // The picture's own size, what layout uses; the texture may hold fewer pixels (Shrink).
    int width = 0;
    int height = 0;
    int textureWidth = 0;
    int textureHeight = 0;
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

    // Pictures are averaged down by this factor (1, 2 or 4) before upload. A change drops every
    // texture, which reloads at the new size when next drawn.
    void SetShrink(int factor);
    int Shrink() const { return shrink; }

    // Starts decoding the file on a worker unless it is loaded or on its way.
    void Prefetch(const std::string& path);
    // Uploads up to maxCount pictures the workers have finished; the number uploaded.
    int UploadFinished(int maxCount);
    size_t Size() const { return textures.size(); }

private:
    const CachedTexture& Upload(const std::string& path, TextureDecoder::Result decoded);

    SDL_Renderer* renderer;
    std::string spritesDir;
    std::unique_ptr<TextureDecoder> decoder;
    int shrink = 1;
    std::map<std::string, CachedTexture, std::less<>> textures;
};

}  // namespace snackboard
