// Software rendering onto an RGBA surface: the same scene drawing as the window, for CI screenshots.
#include "platform/sdl/offscreen_renderer.h"

#include <SDL.h>

#include <optional>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_libraries.h"

namespace snackboard {

// Draws a world in memory: the constructor makes a surface, a software renderer that draws into it
// and a scene that draws through that renderer, in that order. The scene comes last, so its
// presence stands for the whole chain and is all that IsReady tests. Render draws the picture,
// which ReadPixels and WritePng then hand out.
struct OffscreenRenderer::Impl {
    SdlLibraries libraries;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::optional<SceneRenderer> scene;

    ~Impl() {
        scene.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        // Freed after the renderer, which draws into it; the libraries member is destroyed only
        // once this body has run.
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height, const RenderAssets& assets)
    : impl(std::make_unique<Impl>()) {
    if (width <= 0 || height <= 0) {
        Log::Error("renderer: offscreen size {}x{} has no area", width, height);
        return;
    }
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) {
        Log::Error("renderer: cannot make a {}x{} surface ({})", width, height, SDL_GetError());
        return;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        Log::Error("renderer: no software renderer ({})", SDL_GetError());
        return;
    }
    impl->scene.emplace(impl->renderer, assets, impl->surface->format->format);
}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::IsReady() const { return impl->scene.has_value(); }

void OffscreenRenderer::Render(World& world) {
    if (!IsReady()) return;
    // Without a main camera the viewport step is skipped, but the scene is still drawn.
    if (Camera* camera = Camera::Main(world)) {
        camera->SetLetterboxedViewport({static_cast<float>(impl->surface->w), static_cast<float>(impl->surface->h)});
    }
    impl->scene->Draw(world);
}

RgbaImage OffscreenRenderer::ReadPixels() const {
    if (!IsReady()) return {};
    return impl->scene->ReadPixels();
}

bool OffscreenRenderer::WritePng(const std::string& path) const {
    if (!IsReady()) {
        Log::Error("png: no picture to write to {}", path);
        return false;
    }
    SDL_Surface* surface = impl->surface;
    // The software renderer queues its draws; they land in the surface on a flush.
    SDL_RenderFlush(impl->renderer);
    // The direct write needs rows without padding at 4 bytes a pixel: a surface 100 pixels wide
    // must have a pitch of 400. Otherwise, or when the pixels need a lock, the picture goes
    // through a copy.
    if (surface->pitch != surface->w * 4 || SDL_MUSTLOCK(surface)) return ReadPixels().WritePng(path);
    return RgbaImage::WritePng(path, surface->w, surface->h, static_cast<const uint8_t*>(surface->pixels));
}

// Tests the surface rather than IsReady, so the size is still reported when only the renderer
// failed.
int OffscreenRenderer::Width() const { return impl->surface ? impl->surface->w : 0; }

int OffscreenRenderer::Height() const { return impl->surface ? impl->surface->h : 0; }

int OffscreenRenderer::LastDrawCount() const { return IsReady() ? impl->scene->LastDrawCount() : 0; }

SceneRenderer* OffscreenRenderer::Scene() { return IsReady() ? &*impl->scene : nullptr; }

}  // namespace snackboard
