// SceneRenderer: draws a world's images, texts and skeleton bones through its main camera on an SDL renderer.
//
// Order: sorting order ascending, then tree order (depth first); a skeleton draws its bones in
// their own order at its place. The area outside the camera's viewport stays black (letterbox
// bars). The caller sets the camera's viewport to the output (Camera::SetLetterboxedViewport).
#pragma once

#include <vector>

#include "platform/sdl/render_assets.h"
#include "platform/sdl/rgba_image.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_cache.h"

struct SDL_Renderer;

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
    SceneRenderer(SDL_Renderer* renderer, const RenderAssets& assets);

    // Clears the whole output to black and draws the scene into the camera's viewport. Without a
    // camera only the black is drawn (logged once).
    void Draw(const World& world);

    // The output as drawn so far (read before presenting); empty on failure (logged).
    RgbaImage ReadPixels() const;

    TextureCache& Textures() { return textures; }
    TextCache& Texts() { return texts; }
    // Draw calls issued by the last Draw (images, text labels and bones).
    int LastDrawCount() const { return drawCount; }

private:
    enum class Kind { Image, Text, Skeleton };
    struct Item {
        int order = 0;
        Kind kind = Kind::Image;
        const Component* component = nullptr;
    };

    void Collect(const GameObject& object, std::vector<Item>& out) const;
    void DrawImage(const Image& image, const Camera& camera);
    void DrawText(const Text& text, const Camera& camera);
    void DrawSkeleton(const SkeletonAnimation& skeleton, const Camera& camera);

    SDL_Renderer* renderer;
    TextureCache textures;
    TextCache texts;
    std::vector<Item> items;  // reused between frames
    int drawCount = 0;
    bool warnedNoCamera = false;
};

}  // namespace snackboard
