// Scene drawing: collects drawables in tree order, sorts them stably by sorting order, turns them into
// draw commands, skips what an opaque cover hides, and draws the rest with the unchanged run cached.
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

// Maps 0..1 to 0..255 by rounding, so 0.5 gives 127.5 and then 128. The negated test also sends
// NaN to 0, which keeps it away from lround. FindCover and BlendFor compare the result with 255,
// so an alpha of 0.999 (254.7) still counts as full strength.
Uint8 Channel(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255));
}

// A picture without alpha at full strength is a plain copy (far cheaper in software), and it
// hides whatever lies under it.
SDL_BlendMode BlendFor(bool opaque, Uint8 alpha) {
    return opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

SDL_RendererFlip FlipFor(float scaleX, float scaleY) {
    int flip = SDL_FLIP_NONE;
    if (scaleX < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (scaleY < 0) flip |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(flip);
}

// The world box's top-left corner and size in output pixels.
SDL_FRect ScreenBox(const Rect& box, const Camera& camera) {
    // World y points up and the box's y is its lower edge, so the top edge on screen comes from y
    // + height.
    float ppu = camera.PixelsPerUnit();
    Vec2 topLeft = camera.WorldToScreenPoint({box.x, box.y + box.height, 0});
    return {topLeft.x, topLeft.y, box.width * ppu, box.height * ppu};
}

// Whole-pixel edges: neighbouring pictures meet without seams, and the renderers that cut float
// boxes down to ints do not lose the last row to rounding (19.2 units may come out as 999.9999 px).
SDL_FRect Snapped(const SDL_FRect& r) {
    // Both edges are rounded and the size is their difference. A box at 10.4 that is 5.3 wide runs
    // from 10 to 16, and a neighbour starting at 15.7 also begins at 16. Rounding the width by
    // itself would give 5 and leave a gap at column 15.
    float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

// Rotation about the object's own position, where its pivot sits.
SDL_FPoint PivotIn(const SDL_FRect& dst, const GameObject& owner, const Camera& camera) {
    // SDL wants the pivot relative to the top-left of dst. Callers pass the snapped box, so the
    // turning point stays at the object's unrounded screen position.
    Vec2 pivot = camera.WorldToScreenPoint(owner.Position());
    return {pivot.x - dst.x, pivot.y - dst.y};
}

// Fewer unchanged commands than this are drawn as they come: a cache copy would cost more.
constexpr size_t kMinCachedCommands = 4;
// Pictures decoded ahead that are uploaded per frame while a cover shows.
constexpr int kUploadsPerFrame = 2;

bool Same(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Compares upright boxes and knows nothing of rotation, so FindCover rejects turned pictures
// before it asks.
bool Covers(const SDL_FRect& dst, const SDL_Rect& clip) {
    return dst.x <= static_cast<float>(clip.x) && dst.y <= static_cast<float>(clip.y) &&
           dst.x + dst.w >= static_cast<float>(clip.x + clip.w) && dst.y + dst.h >= static_cast<float>(clip.y + clip.h);
}

}  // namespace

// Decides whether cached pixels can be reused, so a new Command field that affects drawing must be
// compared here as well. src and pivot are skipped when their flags say Issue will not pass them
// to SDL. Floats are compared exactly: the smallest movement counts as a change.
bool SceneRenderer::Command::operator==(const Command& o) const {
    return texture == o.texture && serial == o.serial && wholeTexture == o.wholeTexture &&
           (wholeTexture || Same(src, o.src)) && Same(dst, o.dst) && angle == o.angle && hasPivot == o.hasPivot &&
           (!hasPivot || (pivot.x == o.pivot.x && pivot.y == o.pivot.y)) && flip == o.flip && r == o.r && g == o.g &&
           b == o.b && a == o.a && blend == o.blend;
}

// The renderer is borrowed and must outlive this object, because destroying an SDL renderer frees
// its textures and the destructor still has the cache to release. An unknown format becomes
// ARGB8888, the same as the default argument.
SceneRenderer::SceneRenderer(SDL_Renderer* r, const RenderAssets& assets, uint32_t format)
    : renderer(r),
      textures(r, assets.spritesDir),
      texts(r, FontLocator::Find(assets.fontPath)),
      outputFormat(format == SDL_PIXELFORMAT_UNKNOWN ? uint32_t{SDL_PIXELFORMAT_ARGB8888} : format) {}

SceneRenderer::~SceneRenderer() {
    if (cache) SDL_DestroyTexture(cache);
}

void SceneRenderer::SetLayerCache(bool on) {
    layerCache = on;
    if (!on) InvalidateLayerCache();
}

// Clearing both lists means the next Execute finds nothing to match and draws every command; the
// frame after that can compare again and build a new cache.
void SceneRenderer::InvalidateLayerCache() {
    cachedCommands.clear();
    lastCommands.clear();
    if (cache) SDL_DestroyTexture(cache);
    cache = nullptr;
    cacheWidth = cacheHeight = 0;
}

// An inactive or dead object ends the walk for its whole subtree, while a disabled component drops
// out alone. The items hold raw pointers into the world, so the world must not change until Draw
// has finished with them.
void SceneRenderer::Collect(const GameObject& object, std::vector<Item>& out) const {
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    int order = object.EffectiveSortingOrder();
    for (const auto& c : object.Components()) {
        if (!c->IsAlive() || !c->Enabled()) continue;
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

// The image must have a sprite, since it is dereferenced here; both callers test IsVisible first.
// A sprite with its own path is looked up by that, otherwise by name. Null means there is no
// texture to draw.
const CachedTexture* SceneRenderer::ImageTexture(const Image& image) {
    const Sprite& sprite = *image.GetSprite();
    const CachedTexture& texture =
        sprite.texturePath.empty() ? textures.ForName(sprite.name) : textures.ForPath(sprite.texturePath);
    return texture.texture ? &texture : nullptr;
}

// Walks from the top item down, so the first match hides the most. The result 0 serves both for no
// cover and for a cover at index 0, since nothing lies beneath either way.
size_t SceneRenderer::FindCover(const Camera& camera, const SDL_Rect& clip) {
    if (clip.w <= 0 || clip.h <= 0) return 0;
    // A cover's picture must be loaded to know it is opaque; everything above it is drawn anyway,
    // so the workers start on those first and the cover decodes beside them, not before them.
    size_t prefetchedFrom = items.size();
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].kind != Kind::Image) continue;
        const auto& image = static_cast<const Image&>(*items[i].component);
        // Cheap tests on alpha, fill, rotation, mirroring and position come before the texture
        // lookup, so a picture that could not be a cover is not loaded for this check.
        if (!image.IsVisible() || Channel(image.color.a) != 255 || image.VisibleFill() < 1) continue;
        const GameObject& owner = image.gameObject();
        Vec3 scale = owner.LossyScale();
        if (owner.WorldRotation() != 0 || scale.x < 0 || scale.y < 0) continue;
        if (!Covers(Snapped(ScreenBox(image.DrawRect(), camera)), clip)) continue;
        // The ranges join without overlapping. With 10 items and candidates at 7 and 3, the first
        // call takes items 8 to 9 and the second takes 4 to 7.
        PrefetchTextures(i + 1, prefetchedFrom);
        prefetchedFrom = i + 1;
        const CachedTexture* texture = ImageTexture(image);
        if (texture && texture->opaque) return i;
    }
    return 0;
}

// Takes the half-open range from..to of the sorted items. Texts are passed over because their
// labels come from the text cache, not from picture files.
void SceneRenderer::PrefetchTextures(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        const Item& item = items[i];
        if (item.kind == Kind::Image) {
            const auto& image = static_cast<const Image&>(*item.component);
            if (!image.GetSprite()) continue;
            const Sprite& sprite = *image.GetSprite();
            textures.Prefetch(sprite.texturePath.empty() ? textures.PathOf(sprite.name) : sprite.texturePath);
        } else if (item.kind == Kind::Skeleton) {
            const SkeletonData* rig = static_cast<const SkeletonAnimation&>(*item.component).Skeleton();
            if (!rig) continue;
            for (const BoneData& bone : rig->Bones()) {
                if (!bone.sprite.empty()) textures.Prefetch(textures.PathOf(bone.sprite));
            }
        }
    }
}

int SceneRenderer::ShrinkFor(float pixelsPerUnit) {
    // The art is drawn at its own size at the reference resolution.
    const float scale = pixelsPerUnit / Camera::kReferencePixelsPerUnit;
    // Zero, negative and NaN scales keep full-size pictures. The factor leaves at least as many
    // pixels as the view shows: at scale 0.4 the pictures are halved to 0.5 of their size, and
    // quartering waits until 0.25.
    if (!(scale > 0)) return 1;
    if (scale <= 0.25f) return 4;
    if (scale <= 0.5f) return 2;
    return 1;
}

void SceneRenderer::Draw(const World& world) {
    // Reset before the camera check, so a frame without a camera reports zero counts.
    drawCount = cachedCount = coveredCount = 0;
    commands.clear();
    const Camera* camera = Camera::Main(world);
    if (!camera) {
        if (!warnedNoCamera) {
            warnedNoCamera = true;
            Log::Warning("renderer: the scene has no active camera; drawing nothing");
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        texts.EndFrame();
        return;
    }
    if (sizeTexturesToView) {
        const int shrink = ShrinkFor(camera->PixelsPerUnit());
        // The commands kept from earlier frames refer to textures made at the old factor, so they
        // are dropped before it changes. This has to happen before FindCover and the prefetching
        // look up pictures.
        if (shrink != textures.Shrink()) {
            InvalidateLayerCache();
            textures.SetShrink(shrink);
        }
    }
    // FindCover tests against the same whole-pixel box that Execute clips to, so a picture
    // accepted as a cover fills everything the scene may draw on.
    SDL_Rect clip{
        static_cast<int>(std::floor(camera->viewportOrigin.x)), static_cast<int>(std::floor(camera->viewportOrigin.y)),
        static_cast<int>(std::ceil(camera->viewportSize.x)), static_cast<int>(std::ceil(camera->viewportSize.y))};

    items.clear();
    for (const auto& root : world.Roots()) Collect(*root, items);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    size_t first = FindCover(*camera, clip);
    // The cover's index equals the number of items beneath it. These are items, not commands: a
    // covered skeleton counts once, however many bones it has.
    coveredCount = static_cast<int>(first);
    if (prefetchCovered) PrefetchTextures(0, first);
    // Every picture this frame needs decodes at once on the workers; drawing waits for each.
    PrefetchTextures(first, items.size());
    for (size_t i = first; i < items.size(); ++i) {
        const Item& item = items[i];
        // Collect set the kind from a dynamic_cast on the same component, which is what makes
        // these static casts valid.
        switch (item.kind) {
            case Kind::Image: AddImage(static_cast<const Image&>(*item.component), *camera); break;
            case Kind::Text: AddText(static_cast<const Text&>(*item.component), *camera); break;
            case Kind::Skeleton: AddSkeleton(static_cast<const SkeletonAnimation&>(*item.component), *camera); break;
        }
    }
    Execute(clip);
    texts.EndFrame();
    if (prefetchCovered) textures.UploadFinished(kUploadsPerFrame);
}

// Colour, alpha and blend mode are state stored on the SDL texture, and several commands may share
// one texture, so they are set again for every copy.
void SceneRenderer::Issue(const Command& c) const {
    SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(c.texture, c.a);
    SDL_SetTextureBlendMode(c.texture, c.blend);
    const SDL_Rect* src = c.wholeTexture ? nullptr : &c.src;
    // Plain copies take the renderers' fast path; the software one rotates through a scratch surface.
    if (c.angle == 0 && c.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, c.texture, src, &c.dst);
    } else {
        SDL_RenderCopyExF(renderer, c.texture, src, &c.dst, c.angle, c.hasPivot ? &c.pivot : nullptr, c.flip);
    }
}

// Draws the first count commands into the cache texture and returns true only if it then holds
// exactly those. A failure to create or target the texture also switches the layer cache off, so
// it is not retried every frame; SetLayerCache(true) turns it on again.
bool SceneRenderer::RebuildCache(size_t count, const SDL_Rect& clip) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (cache && (cacheWidth != w || cacheHeight != h)) InvalidateLayerCache();
    if (!cache) {
        cache = SDL_CreateTexture(renderer, outputFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!cache) {
            if (!warnedNoCache) {
                warnedNoCache = true;
                Log::Info("renderer: no target texture for the unchanged layers ({}); drawing every layer",
                          SDL_GetError());
            }
            layerCache = false;
            return false;
        }
        cacheWidth = w;
        cacheHeight = h;
        // The cache is copied one to one over the whole output, so it replaces what is there
        // without blending, and nearest sampling keeps its pixels exact.
        SDL_SetTextureBlendMode(cache, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(cache, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(renderer, cache) != 0) {
        InvalidateLayerCache();
        layerCache = false;
        return false;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (clip.w > 0 && clip.h > 0) SDL_RenderSetClipRect(renderer, &clip);
    for (size_t i = 0; i < count; ++i) Issue(commands[i]);
    SDL_SetRenderTarget(renderer, nullptr);
    // Recorded together with the clip once the drawing is done; Execute compares both before it
    // trusts the texture's contents.
    cachedCommands.assign(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(count));
    cacheClip = clip;
    return true;
}

// Say 10 commands repeat except number 6: the first 6 go into the cache and 6 to 9 are drawn over
// it. While those 6 stay equal the cache is reused as it is, even if more commands have settled
// since. If number 2 then changes, the stable run is 2, below the minimum, and the whole frame is
// drawn directly.
void SceneRenderer::Execute(const SDL_Rect& clip) {
    drawCount = static_cast<int>(commands.size());
    size_t reuse = 0;
    if (layerCache) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        bool fits = cache && w == cacheWidth && h == cacheHeight && Same(clip, cacheClip) && !cachedCommands.empty() &&
                    cachedCommands.size() <= commands.size() &&
                    std::equal(cachedCommands.begin(), cachedCommands.end(), commands.begin());
        if (fits) {
            reuse = cachedCommands.size();
        } else {
            size_t stable = 0;
            while (stable < commands.size() && stable < lastCommands.size() &&
                   commands[stable] == lastCommands[stable]) {
                ++stable;
            }
            if (stable >= kMinCachedCommands && RebuildCache(stable, clip)) reuse = stable;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    if (reuse > 0) {
        SDL_RenderCopy(renderer, cache, nullptr, nullptr);  // black bars included
    } else {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    if (clip.w > 0 && clip.h > 0) SDL_RenderSetClipRect(renderer, &clip);
    for (size_t i = reuse; i < commands.size(); ++i) Issue(commands[i]);
    SDL_RenderSetClipRect(renderer, nullptr);
    cachedCount = static_cast<int>(reuse);
    // Keeps this frame for the next comparison without copying. commands now holds the older list,
    // which Draw clears, so counts must be taken before this point.
    if (layerCache) lastCommands.swap(commands);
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
    // RGBA32 names the byte order r, g, b, a on either endianness, matching RgbaImage, and a pitch
    // of w * 4 leaves no padding between rows.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
        Log::Error("renderer: cannot read the frame back ({})", SDL_GetError());
        return {};
    }
    return image;
}

void SceneRenderer::AddImage(const Image& image, const Camera& camera) {
    if (!image.IsVisible()) return;
    const CachedTexture* texture = ImageTexture(image);
    if (!texture) return;
    Rect box = image.DrawRect();
    SDL_FRect dst = Snapped(ScreenBox(box, camera));
    if (dst.w < kMinPixels || dst.h < kMinPixels) return;

    // DrawRect already narrowed the box by the fill; take the same share of the picture.
    int shown = static_cast<int>(std::lround(static_cast<float>(texture->textureWidth) * image.VisibleFill()));
    const GameObject& owner = image.gameObject();
    Vec3 scale = owner.LossyScale();
    Command c;
    c.texture = texture->texture;
    c.serial = texture->serial;
    // A texture 200 wide at fill 0.25 gives 50 columns. The clamp keeps one column when a tiny
    // fill rounds to 0, so the source is not empty.
    c.src = {0, 0, std::clamp(shown, 1, texture->textureWidth), texture->textureHeight};
    c.wholeTexture = false;
    c.dst = dst;
    // SDL turns clockwise for positive angles while world rotation runs counter-clockwise, hence
    // the sign.
    c.angle = -owner.WorldRotation();
    c.pivot = PivotIn(dst, owner, camera);
    c.hasPivot = true;
    c.flip = FlipFor(scale.x, scale.y);
    c.r = Channel(image.color.r);
    c.g = Channel(image.color.g);
    c.b = Channel(image.color.b);
    c.a = Channel(image.color.a);
    c.blend = BlendFor(texture->opaque, c.a);
    commands.push_back(c);
}

void SceneRenderer::AddText(const Text& text, const Camera& camera) {
    if (text.text.empty() || !(text.color.a > 0)) return;
    const GameObject& owner = text.gameObject();
    Vec3 scale = owner.LossyScale();
    float linePixels = text.fontSize * std::fabs(scale.y) * camera.PixelsPerUnit();
    // Also rejects NaN and a vertical scale of 0, which the width calculation below divides by.
    if (!(linePixels >= 1)) return;
    const TextTexture* label = texts.Get(text.text, static_cast<int>(std::lround(linePixels)), text.alignment);
    if (!label) return;

    // The label was made for a whole number of pixels, so k restores the exact size: 30.4 asks for
    // 30, and a lineHeight of 30 gives k of about 1.013.
    float k = linePixels / label->lineHeight;
    float w = static_cast<float>(label->width) * k * (std::fabs(scale.x) / std::fabs(scale.y));
    float h = static_cast<float>(label->height) * k;
    const RectTransform* rect = owner.GetComponent<RectTransform>();
    Vec3 at = owner.Position();
    SDL_FRect box = ScreenBox(rect ? rect->WorldRect() : Rect{at.x, at.y, 0, 0}, camera);
    // A line wider than its box (a longer language) is drawn smaller rather than spilling out.
    if (box.w > 0 && w > box.w) {
        // The height must shrink first, while w still holds the old width: 300 by 40 in a box 200
        // wide becomes 200 by about 26.7.
        h *= box.w / w;
        w = box.w;
    }
    // Without a RectTransform the box has no size, so the text is centred on the object's
    // position, or starts or ends there when aligned left or right.
    float x = box.x + (box.w - w) / 2;
    if (text.alignment == TextAlignment::Left) x = box.x;
    if (text.alignment == TextAlignment::Right) x = box.x + box.w - w;
    SDL_FRect dst = Snapped({x, box.y + (box.h - h) / 2, w, h});
    Command c;
    c.texture = label->texture;
    c.serial = label->serial;
    c.dst = dst;
    c.angle = -owner.WorldRotation();
    c.pivot = PivotIn(dst, owner, camera);
    c.hasPivot = true;
    c.r = Channel(text.color.r);
    c.g = Channel(text.color.g);
    c.b = Channel(text.color.b);
    c.a = Channel(text.color.a);
    c.blend = SDL_BLENDMODE_BLEND;
    commands.push_back(c);
}

void SceneRenderer::AddSkeleton(const SkeletonAnimation& skeleton, const Camera& camera) {
    const SkeletonData* rig = skeleton.Skeleton();
    if (!rig) return;
    // With a camera at 50 pixels per unit and a rig at 100, this is 0.5, so a part 80 wide at
    // scale 1 is drawn 40 pixels wide.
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
        Command c;
        c.texture = texture.texture;
        c.serial = texture.serial;
        c.dst = Snapped({centre.x - w / 2, centre.y - h / 2, w, h});
        // No pivot is set, so SDL turns the part about the middle of its box, which is where the
        // bone sits. The mirroring lost by taking absolute scales returns through flip.
        c.angle = -pose.rotation;
        c.flip = FlipFor(pose.scale.x, pose.scale.y);
        c.blend = BlendFor(texture.opaque, 255);
        commands.push_back(c);
    }
}

}  // namespace snackboard
