// DesktopWindow: the game's resizable, HiDPI-aware SDL window with its renderer, events and frame pacing.
#pragma once

#include <memory>
#include <string>

#include "engine/math_types.h"
#include "platform/sdl/render_assets.h"
#include "platform/sdl/rgba_image.h"

namespace snackboard {

class World;

struct WindowOptions {
    std::string title = "Snackboard";
    int width = 540;  // window units; the drawable may have more pixels on HiDPI screens
    int height = 960;
    std::string iconPath;  // PNG; a missing file leaves the default icon
};

class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // False when there is no video (no display) or no window or renderer could be made (logged).
    bool Open(const WindowOptions& options);
    // Where the scene's pictures and font are; drawing waits for this (the window may open before
    // the game knows its folders).
    void UseAssets(const RenderAssets& assets);

    // Takes the pending window events: pointer events into world.input, the drawable size into the
    // main camera's letterboxed viewport and the app's screen size, minimising and closing.
    void PumpEvents(World& world);
    bool CloseRequested() const;
    // Minimised or sent to the background: the loop should hold game time and sound.
    bool IsHidden() const;
    // Blocks until an event arrives or the timeout passes; for idling while hidden.
    void WaitForEvent(int timeoutMs);

    // Draws the world into the back buffer; Present shows it.
    void Render(World& world);
    RgbaImage ReadPixels() const;
    void Present();
    // Waits out the rest of the frame slot (unless vsync did) and returns the real seconds
    // since the previous call.
    double EndFrame(int targetFrameRate);

    Vec2 DrawableSize() const;
    bool HasVsync() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace snackboard
