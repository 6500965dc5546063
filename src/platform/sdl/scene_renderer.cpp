// Scene drawing: collects drawables in tree order, sorts them stably by sorting order, draws each.
#include "platform/sdl/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/file_system.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/world.h"
#include "platform/sdl/font_locator.h"

namespace snackboard {

namespace {

// Anything smaller than half a pixel would at most flicker one pixel; hidden effect bones are.
constexpr float kMinPixels = 0.5f;

Uint8 Channel(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255));
}

void Tint(SDL_Texture* texture, Color color, bool opaque = false) {
    Uint8 alpha = Channel(color.a);
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    // Blending a picture without alpha at full strength is a plain copy, and far cheaper in software.
    SDL_SetTextureBlendMode(texture, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

SDL_RendererFlip FlipFor(float scaleX, float scaleY) {
    int flip = SDL_FLIP_NONE;
    if (scaleX < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (scaleY < 0) flip |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(flip);
}

// The world box's top-left corner and size in output pixels.
SDL_FRect ScreenBox(const Rect& box, const Camera& camera) {
    float ppu = camera.PixelsPerUnit();
    Vec2 topLeft = camera.WorldToScreenPoint({box.x, box.y + box.height, 0});
    return {topLeft.x, topLeft.y, box.width * ppu, box.height * ppu};
}

// Whole-pixel edges: neighbouring pictures meet without seams, and the renderers that cut float
// boxes down to ints do not lose the last row to rounding (19.2 units may come out as 999.9999 px).
SDL_FRect Snapped(const SDL_FRect& r) {
    float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

// Plain copies take the renderers' fast path; the software one rotates through a scratch surface.
void Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle,
          const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, src, &dst);
    } else {
        SDL_RenderCopyExF(renderer, texture, src, &dst, angle, centre, flip);
    }
}

// Rotation about the object's own position, where its pivot sits.
SDL_FPoint PivotIn(const SDL_FRect& dst, const GameObject& owner, const Camera& camera) {
    Vec2 pivot = camera.WorldToScreenPoint(owner.Position());
    return {pivot.x - dst.x, pivot.y - dst.y};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* r, const RenderAssets& assets)
    : renderer(r), textures(r, assets.spritesDir), texts(r, FontLocator::Find(assets.fontPath)) {}

void SceneRenderer::Collect(const GameObject& object, std::vector<Item>& out) const {
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    int order = object.EffectiveSortingOrder();
    for (const auto& c : object.Components()) {
        if (!c->IsAlive() || !c->enabled) continue;
        if (dynamic_cast<const Image*>(c.get())) {
            out.push_back({order, Kind::Image, c.get()});
        } else if (dynamic_cast<const Text*>(c.get())) {
            out.push_back({order, Kind::Text, c.get()});
        } else if (dynamic_cast<const SkeletonAnimation*>(c.get())) {
            out.push_back({order, Kind::Skeleton, c.get()});
        }
    }
    for (const auto& child : object.Children()) Collect(*child, out);
}

void SceneRenderer::Draw(const World& world) {
    drawCount = 0;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);

    const Camera* camera = Camera::Main(world);
    if (!camera) {
        if (!warnedNoCamera) {
            warnedNoCamera = true;
            Log::Warning("renderer: the scene has no active camera; drawing nothing");
        }
        texts.EndFrame();
        return;
    }
    SDL_Rect clip{static_cast<int>(std::floor(camera->viewportOrigin.x)),
                  static_cast<int>(std::floor(camera->viewportOrigin.y)),
                  static_cast<int>(std::ceil(camera->viewportSize.x)),
                  static_cast<int>(std::ceil(camera->viewportSize.y))};
    if (clip.w > 0 && clip.h > 0) SDL_RenderSetClipRect(renderer, &clip);

    items.clear();
    for (const auto& root : world.Roots()) Collect(*root, items);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (const Item& item : items) {
        switch (item.kind) {
            case Kind::Image: DrawImage(static_cast<const Image&>(*item.component), *camera); break;
            case Kind::Text: DrawText(static_cast<const Text&>(*item.component), *camera); break;
            case Kind::Skeleton:
                DrawSkeleton(static_cast<const SkeletonAnimation&>(*item.component), *camera);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    texts.EndFrame();
}

RgbaImage SceneRenderer::ReadPixels() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error("renderer: no output to read ({})", SDL_GetError());
        return {};
    }
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
        Log::Error("renderer: cannot read the frame back ({})", SDL_GetError());
        return {};
    }
    return image;
}

void SceneRenderer::DrawImage(const Image& image, const Camera& camera) {
    if (!image.IsVisible()) return;
    const Sprite& sprite = *image.GetSprite();
    const CachedTexture& texture = sprite.texturePath.empty() ? textures.ForName(sprite.name)
                                                              : textures.ForPath(sprite.texturePath);
    if (!texture.texture) return;
    Rect box = image.DrawRect();
    SDL_FRect dst = Snapped(ScreenBox(box, camera));
    if (dst.w < kMinPixels || dst.h < kMinPixels) return;

    // DrawRect already narrowed the box by the fill; take the same share of the picture.
    int shown = static_cast<int>(std::lround(static_cast<float>(texture.width) * image.VisibleFill()));
    SDL_Rect src{0, 0, std::clamp(shown, 1, texture.width), texture.height};
    const GameObject& owner = image.gameObject();
    Vec3 scale = owner.LossyScale();
    SDL_FPoint pivot = PivotIn(dst, owner, camera);
    Tint(texture.texture, image.color, texture.opaque);
    Copy(renderer, texture.texture, &src, dst, -owner.WorldRotation(), &pivot, FlipFor(scale.x, scale.y));
    ++drawCount;
}

void SceneRenderer::DrawText(const Text& text, const Camera& camera) {
    if (text.text.empty() || !(text.color.a > 0)) return;
    const GameObject& owner = text.gameObject();
    Vec3 scale = owner.LossyScale();
    float linePixels = text.fontSize * std::fabs(scale.y) * camera.PixelsPerUnit();
    if (!(linePixels >= 1)) return;
    const TextTexture* label = texts.Get(text.text, static_cast<int>(std::lround(linePixels)), text.alignment);
    if (!label) return;

    float k = linePixels / label->lineHeight;
    float w = static_cast<float>(label->width) * k * (std::fabs(scale.x) / std::fabs(scale.y));
    float h = static_cast<float>(label->height) * k;
    const RectTransform* rect = owner.GetComponent<RectTransform>();
    Vec3 at = owner.Position();
    SDL_FRect box = ScreenBox(rect ? rect->WorldRect() : Rect{at.x, at.y, 0, 0}, camera);
    float x = box.x + (box.w - w) / 2;
    if (text.alignment == TextAlignment::Left) x = box.x;
    if (text.alignment == TextAlignment::Right) x = box.x + box.w - w;
    SDL_FRect dst = Snapped({x, box.y + (box.h - h) / 2, w, h});
    SDL_FPoint pivot = PivotIn(dst, owner, camera);
    Tint(label->texture, text.color);
    Copy(renderer, label->texture, nullptr, dst, -owner.WorldRotation(), &pivot, SDL_FLIP_NONE);
    ++drawCount;
}

void SceneRenderer::DrawSkeleton(const SkeletonAnimation& skeleton, const Camera& camera) {
    const SkeletonData* rig = skeleton.Skeleton();
    if (!rig) return;
    float pixelsPerRigUnit = camera.PixelsPerUnit() / rig->PixelsPerUnit();
    for (const BonePose& pose : skeleton.PosedBones()) {
        if (!pose.bone || pose.bone->sprite.empty()) continue;
        const CachedTexture& texture = textures.ForName(pose.bone->sprite);
        if (!texture.texture) continue;
        float w = static_cast<float>(texture.width) * std::fabs(pose.scale.x) * pixelsPerRigUnit;
        float h = static_cast<float>(texture.height) * std::fabs(pose.scale.y) * pixelsPerRigUnit;
        if (!(w >= kMinPixels && h >= kMinPixels)) continue;
        // Every part is drawn centred on its bone.
        Vec2 centre = camera.WorldToScreenPoint(pose.position);
        SDL_FRect dst = Snapped({centre.x - w / 2, centre.y - h / 2, w, h});
        Tint(texture.texture, Color::White(), texture.opaque);
        Copy(renderer, texture.texture, nullptr, dst, -pose.rotation, nullptr, FlipFor(pose.scale.x, pose.scale.y));
        ++drawCount;
    }
}

}  // namespace snackboard
