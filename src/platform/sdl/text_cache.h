// TextCache: labels rendered by SDL_ttf in white, one texture per text, size and alignment.
//
// The renderer tints the white texture with the label's colour, so colour tweens cost nothing. A
// texture unused for a while is dropped, since counters make a new text almost every frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/text.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace snackboard {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    float lineHeight = 0;  // pixels of one line in the texture
    int lastUsedFrame = 0;
    uint64_t serial = 0;  // see NextTextureSerial
};

class TextCache {
public:
    static constexpr int kKeepFrames = 120;
    static constexpr int kMaxPixelSize = 512;

    // An empty fontPath or a font that does not open leaves the cache without a font (logged).
    TextCache(SDL_Renderer* renderer, const std::string& fontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool HasFont() const { return font != nullptr; }
    // The text at a line height of about linePixels; null for an empty text, no font, or a
    // failed render.
    const TextTexture* Get(const std::string& text, int linePixels, TextAlignment alignment);
    // Ages the cache by one frame and drops what has gone unused.
    void EndFrame();
    size_t Size() const { return entries.size(); }

private:
    using Key = std::tuple<std::string, int, int>;

    SDL_Renderer* renderer;
    TTF_Font* font = nullptr;
    float heightPerPoint = 1;  // the font's line height over its point size
    int frame = 0;
    std::map<Key, TextTexture> entries;
    bool warnedRenderFailure = false;
};

}  // namespace snackboard
