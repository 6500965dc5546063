// Headless screenshots for CI: virtual clock, software renderer, no window and no display.
#include "app/headless_screenshot.h"

#include <algorithm>
#include <cmath>

#include "engine/file_system.h"
#include "engine/log.h"
#include "platform/sdl/offscreen_renderer.h"
#include "scene/game_session.h"

namespace snackboard {

// Runs a fresh session for a computed number of frames with no window, then draws its final state
// once and saves that as the picture. Nothing is drawn while stepping. The frame number is also
// reported on success, and the session is shut down before the result is checked, so both outcomes
// pass through it.
int ScreenshotFrame(double atSeconds, int frameRate) {
    if (!std::isfinite(atSeconds) || atSeconds < 0) atSeconds = 0;
    double frames = std::round(atSeconds * std::max(1, frameRate));
    // At 60 frames a second, 1.5 s gives frame 90, while 0 s gives 0 and is raised to 1. The upper
    // bound keeps the cast within int, as converting a larger double is undefined.
    return static_cast<int>(std::clamp(frames, 1.0, 1e9));
}

int RunHeadlessScreenshot(const RunOptions& options, std::ostream& out) {
    GameSession session(options);
    World& world = session.GetWorld();
    int frames = ScreenshotFrame(options.atSeconds, world.time.targetFrameRate);
    world.StepFrames(frames);

    RenderAssets assets{FileSystem::Join(session.GetFolders().streamingAssetsPath, "sprites"),
                        session.Settings().fontPath};
    OffscreenRenderer renderer(kScreenshotWidth, kScreenshotHeight, assets);
    renderer.Render(world);
    bool written = renderer.IsReady() && renderer.WritePng(options.screenshotPath);
    session.Shutdown();
    if (!written) {
        Log::Error("screenshot: could not write {}", options.screenshotPath);
        return 1;
    }
    out << "screenshot: " << options.screenshotPath << " (" << renderer.Width() << "x" << renderer.Height()
        << ", frame " << frames << ", " << world.time.now << " s)\n";
    return 0;
}

}  // namespace snackboard
