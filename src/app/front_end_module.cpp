// The front end's table: the window, headless screenshots and the offscreen renderer on SDL.
#include <memory>

#include "app/headless_screenshot.h"
#include "app/windowed_run.h"
#include "platform/sdl/offscreen_renderer.h"
#include "scene/front_end.h"

namespace snackboard {

namespace {

// Offers the windowed run, the headless screenshot and an offscreen renderer to the rest of the
// game through one table of function pointers. The class adapts OffscreenRenderer to the
// FrameRenderer interface, and the factory returns it as an owned pointer, so callers need not
// know the SDL type.
class OffscreenFrameRenderer : public FrameRenderer {
public:
    OffscreenFrameRenderer(int width, int height, const RenderAssets& assets) : renderer(width, height, assets) {}

    bool IsReady() const override { return renderer.IsReady(); }
    void Render(World& world) override { renderer.Render(world); }
    bool WritePng(const std::string& path) const override {
        RgbaImage frame = renderer.ReadPixels();
        // An empty read-back gives false and no file is written.
        return !frame.Empty() && frame.WritePng(path);
    }

private:
    OffscreenRenderer renderer;
};

std::unique_ptr<FrameRenderer> MakeOffscreenFrameRenderer(int width, int height, const std::string& spritesDir,
                                                          const std::string& fontPath) {
    return std::make_unique<OffscreenFrameRenderer>(width, height, RenderAssets{spritesDir, fontPath});
}

}  // namespace

}  // namespace snackboard

// C linkage keeps the symbol name plain, and the static table keeps the returned pointer valid.
// The version and the size of RunOptions let a caller detect a mismatch before using the
// functions.
extern "C" const snackboard::FrontEnd::Table* SnackboardFrontEnd() {
    static const snackboard::FrontEnd::Table table{snackboard::FrontEnd::kVersion, sizeof(snackboard::RunOptions),
                                                   &snackboard::RunWindowed, &snackboard::RunHeadlessScreenshot,
                                                   &snackboard::MakeOffscreenFrameRenderer};
    return &table;
}
