// SDL_ttf rendering of labels into cached white textures.
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/sdl/texture_cache.h"

namespace snackboard {

namespace {

// The font is opened this large only to measure its line height: half a pixel of rounding in the
// height is then just 0.005 of a pixel per point.
constexpr int kProbePoints = 100;

int SdlAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlignment::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* r, const std::string& fontPath) : renderer(r) {
    if (fontPath.empty()) {
        Log::Warning("renderer: no font found; texts are not drawn");
        return;
    }
    font = TTF_OpenFont(fontPath.c_str(), kProbePoints);
    if (!font) {
        Log::Warning("renderer: cannot open font {} ({}); texts are not drawn", fontPath, TTF_GetError());
        return;
    }
    // A height of 120 gives 1.2 pixels per point. A height of zero or less leaves the ratio at 1,
    // so the division in Get stays valid.
    int height = TTF_FontHeight(font);
    if (height > 0) heightPerPoint = static_cast<float>(height) / kProbePoints;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries) SDL_DestroyTexture(entry.texture);
    if (font) TTF_CloseFont(font);
}

const TextTexture* TextCache::Get(const std::string& text, int linePixels, TextAlignment alignment) {
    if (!font || text.empty() || linePixels < 1) return nullptr;
    // Clamped before the key is built, so requests for 600 and 900 pixels share the entry for 512.
    linePixels = std::min(linePixels, kMaxPixelSize);
    Key key{text, linePixels, static_cast<int>(alignment)};
    if (auto it = entries.find(key); it != entries.end()) {
        it->second.lastUsedFrame = frame;
        return &it->second;
    }

    // With a ratio of 1.2, 24 pixels become 20 points.
    int points = std::max(1, static_cast<int>(std::lround(static_cast<float>(linePixels) / heightPerPoint)));
    // All entries share this one font, so its size is set before each render; the line height
    // stored below is read at this size too.
    TTF_SetFontSize(font, points);
    TTF_SetFontWrappedAlign(font, SdlAlign(alignment));
    SDL_Color white{255, 255, 255, 255};
    // Wrap length 0 breaks lines only at newlines.
    SDL_Surface* surface = text.find('\n') == std::string::npos
                               ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                               : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (!texture) {
        // A failure is not cached, so each later call tries again; the flag keeps that to one
        // warning for all texts.
        if (!warnedRenderFailure) {
            warnedRenderFailure = true;
            Log::Warning("renderer: cannot draw text \"{}\" ({})", text, SDL_GetError());
        }
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    TextTexture entry{texture, surface->w,         surface->h, static_cast<float>(TTF_FontHeight(font)),
                      frame,   NextTextureSerial()};
    SDL_FreeSurface(surface);
    // Map nodes do not move, so the pointer outlives later inserts and ends when EndFrame drops
    // the entry.
    return &entries.emplace(std::move(key), entry).first->second;
}

void TextCache::EndFrame() {
    ++frame;
    for (auto it = entries.begin(); it != entries.end();) {
        // A text last used in frame 10 survives through frame 130 and goes when the counter
        // reaches 131.
        if (frame - it->second.lastUsedFrame > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace snackboard
