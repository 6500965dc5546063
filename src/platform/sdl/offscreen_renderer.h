// OffscreenRenderer: draws a world with SDL's software renderer into memory, no window or display.
#pragma once

#include <memory>
#include <string>

#include "platform/sdl/render_assets.h"
#include "platform/sdl/rgba_image.h"

namespace snackboard {

class SceneRenderer;
class World;

class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height, const RenderAssets& assets);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False when the surface or the renderer could not be made (logged); Render then does nothing.
    bool IsReady() const;
    // Fits the main camera's viewport to the output, then draws the scene.
    void Render(World& world);
    RgbaImage ReadPixels() const;
    // Writes what was drawn as a PNG straight from the drawing surface, without reading it into a
    // copy first (what ReadPixels then RgbaImage::WritePng would write). False on failure (logged).
    bool WritePng(const std::string& path) const;
    int Width() const;
    int Height() const;
    // Draw calls of the last Render.
    int LastDrawCount() const;
    // The scene drawing itself, for its switches and counts; null when not ready.
    SceneRenderer* Scene();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace snackboard
