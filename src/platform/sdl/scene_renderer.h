// SceneRenderer: draws a world's images, texts and skeleton bones through its main camera on an SDL renderer.
//
// Order: sorting order ascending, then tree order (depth first); a skeleton draws its bones in
// their own order at its place. The area outside the camera's viewport stays black (letterbox
// bars). The caller sets the camera's viewport to the output (Camera::SetLetterboxedViewport).
//
// A frame is first turned into draw commands, then drawn. Two things keep it cheap without
// changing a pixel: commands under an opaque picture that covers the whole view (the splash, the
// background) are skipped, and the longest run of commands that did not change since the last
// frame is kept in one texture (the backgrounds, the board, the bars), redrawn only when one of
// them changes, so a frame costs one copy plus its moving parts.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/render_assets.h"
#include "platform/sdl/rgba_image.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_cache.h"

namespace snackboard {

class Camera;
class Component;
class GameObject;
class Image;
class SkeletonAnimation;
class Text;
class World;

class SceneRenderer {
public:
    // outputFormat: the pixel format of what the renderer draws into; the cached layers use it
    // too, so blending into them rounds exactly as blending into the output does.
    SceneRenderer(SDL_Renderer* renderer, const RenderAssets& assets, uint32_t outputFormat = SDL_PIXELFORMAT_ARGB8888);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the whole output to black and draws the scene into the camera's viewport. Without a
    // camera only the black is drawn (logged once).
    void Draw(const World& world);

    // The output as drawn so far (read before presenting); empty on failure (logged).
    RgbaImage ReadPixels() const;

    TextureCache& Textures() { return textures; }
    TextCache& Texts() { return texts; }
    // Draw commands of the last Draw (images, text labels and bones), drawn or kept in the cache.
    int LastDrawCount() const { return drawCount; }
    // How many of them came from the cached texture, and how many lay under an opaque cover.
    int LastCachedCount() const { return cachedCount; }
    int LastCoveredCount() const { return coveredCount; }

    // Off: every frame draws every command (for comparisons). On by default.
    void SetLayerCache(bool on);
    // The cached texture may be lost (renderer reset, new output size): rebuild it next frame.
    void InvalidateLayerCache();
    // On: pictures of objects hidden under a cover are decoded on workers while the cover shows,
    // and a few finished ones are uploaded each frame, so the frame after a splash does not load
    // them all at once.
    void SetPrefetchCovered(bool on) { prefetchCovered = on; }
    // On: pictures are uploaded averaged down by 2 (or 4) when the view shows the art at half (or a
    // quarter of) its size or less, so a small window keeps small textures. Off by default, so
    // offscreen frames and screenshots are drawn from the full pictures.
    void SetTexturesSizedToView(bool on) { sizeTexturesToView = on; }
    // The factor pictures are averaged down by for a view of this many pixels per world unit.
    static int ShrinkFor(float pixelsPerUnit);

private:
    enum class Kind { Image, Text, Skeleton };
    struct Item {
        int order = 0;
        Kind kind = Kind::Image;
        const Component* component = nullptr;
    };

    // One SDL copy with everything that decides its pixels.
    struct Command {
        SDL_Texture* texture = nullptr;
        uint64_t serial = 0;  // the texture's serial: equal commands draw equal pixels
        SDL_Rect src{0, 0, 0, 0};
        bool wholeTexture = true;
        SDL_FRect dst{0, 0, 0, 0};
        double angle = 0;
        SDL_FPoint pivot{0, 0};
        bool hasPivot = false;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool operator==(const Command& o) const;
    };

    void Collect(const GameObject& object, std::vector<Item>& out) const;
    // Index of the last item that hides everything drawn before it; 0 when none does.
    size_t FindCover(const Camera& camera, const SDL_Rect& clip);
    void PrefetchTextures(size_t from, size_t to);
    const CachedTexture* ImageTexture(const Image& image);
    void AddImage(const Image& image, const Camera& camera);
    void AddText(const Text& text, const Camera& camera);
    void AddSkeleton(const SkeletonAnimation& skeleton, const Camera& camera);
    void Issue(const Command& c) const;
    void Execute(const SDL_Rect& clip);
    bool RebuildCache(size_t count, const SDL_Rect& clip);

    SDL_Renderer* renderer;
    TextureCache textures;
    TextCache texts;
    std::vector<Item> items;  // reused between frames
    std::vector<Command> commands;
    std::vector<Command> lastCommands;    // the previous frame's, to find what stayed put
    std::vector<Command> cachedCommands;  // what the cache texture shows, drawn from black
    uint32_t outputFormat;
    SDL_Texture* cache = nullptr;
    int cacheWidth = 0;
    int cacheHeight = 0;
    SDL_Rect cacheClip{0, 0, 0, 0};
    bool layerCache = true;
    bool sizeTexturesToView = false;
    bool prefetchCovered = false;
    int drawCount = 0;
    int cachedCount = 0;
    int coveredCount = 0;
    bool warnedNoCamera = false;
    bool warnedNoCache = false;
};

}  // namespace snackboard
