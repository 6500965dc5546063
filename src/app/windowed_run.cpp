// Windowed mode: the desktop window's frame loop around one game session, with optional screenshot.
#include "app/windowed_run.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_run.h"
#include "app/headless_screenshot.h"
#include "app/launch_clock.h"
#include "config/game_settings.h"
#include "core/game_root.h"
#include "engine/app_control.h"
#include "engine/camera.h"
#include "engine/file_system.h"
#include "engine/folders.h"
#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/resource_registry.h"
#include "engine/service_setup.h"
#include "engine/world.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_mixer_audio_backend.h"
#include "platform/sdl/texture_decoder.h"
#include "scene/game_session.h"
#include "scene/guest_templates.h"
#include "scene/layout_loader.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace snackboard {

namespace {

// How long a hidden window sleeps between frames that keep the web and messages moving.
constexpr int kHiddenWaitMs = 100;

bool DisplayNamed() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    // An explicit SDL video driver may not need either (offscreen, KMS); let SDL decide then.
    return SystemEnv("DISPLAY") || SystemEnv("WAYLAND_DISPLAY") || SystemEnv("SDL_VIDEODRIVER");
}

// The largest PNG files of the folder, largest first: the full-screen pictures, slowest to decode.
std::vector<std::string> LargestPictures(const std::string& folder, size_t count) {
    std::vector<std::pair<uintmax_t, std::string>> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".png") continue;
        std::error_code sizeError;
        uintmax_t size = entry.file_size(sizeError);
        if (!sizeError) files.emplace_back(size, entry.path().string());
    }
    std::sort(files.begin(), files.end(), std::greater<>());
    std::vector<std::string> paths;
    for (size_t i = 0; i < files.size() && i < count; ++i) paths.push_back(files[i].second);
    return paths;
}

// The sprites a layout node and its children name.
void SpritesOf(const Json& node, std::vector<std::string>& names) {
    if (!node.is_object()) return;
    if (auto it = node.find("sprite"); it != node.end() && it->is_string()) names.push_back(it->get<std::string>());
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (const Json& child : *it) SpritesOf(child, names);
    }
}

// The layout's splash on its own, drawn and shown before the session is built: the player sees
// it while the store opens and the scene loads, and the session's first frame draws the same
// splash over it. False when the layout has none (the session's first frame is then the first).
bool ShowSplashFirst(DesktopWindow& window, const std::string& assetsDir) {
    const std::string where = FileSystem::Join(assetsDir, "scene/layout.json");
    ReadResult file = FileSystem::ReadFile(where);
    std::optional<Json> layout = file.ok ? ParseJson(file.bytes, where) : std::nullopt;
    if (!layout || !layout->is_object() || !layout->contains("scene") || !(*layout)["scene"].is_array()) return false;
    const Json* node = nullptr;
    for (const Json& entry : (*layout)["scene"]) {
        if (entry.is_object() && entry.value("name", std::string()) == "Splash") node = &entry;
    }
    if (!node) return false;
    World splash;
    InstallHeadlessServices(splash);
    std::vector<std::string> sprites;
    SpritesOf(*node, sprites);
    std::sort(sprites.begin(), sprites.end());
    sprites.erase(std::unique(sprites.begin(), sprites.end()), sprites.end());
    for (const std::string& name : sprites) {
        splash.services.resources->LoadSpriteFile(FileSystem::Join(assetsDir, "sprites/" + name + ".png"), name);
    }
    splash.CreateObject("Main Camera")->AddComponent<Camera>();
    if (!LayoutLoader(splash).BuildNode(*node, nullptr, where + ": Splash")) return false;
    window.Render(splash);
    window.Present();
    Log::Debug("window: first frame presented {:.1f} ms after launch (the splash, before the session)",
               MillisecondsSinceLaunch());
    return true;
}

int RunHeadlessInstead(const RunOptions& options) {
    std::cout << "snackboard: no display found; running the headless start-up instead\n";
    return RunHeadless(options, std::cout);
}

// The window's frame loop around one session. The window already draws with the session's assets;
// `presented` when the splash is already up. Its state is an object of its own because in a browser
// it outlives every call on the stack: the page calls Frame() from its own loop.
class WindowLoop {
public:
    WindowLoop(const RunOptions& options_, const WindowHooks& hooks_, GameSettings settings, DesktopWindow& window_,
               bool presented_)
        : options(options_),
          hooks(hooks_),
          window(window_),
          presented(presented_),
          session(options, std::move(settings)),
          world(session.GetWorld()),
          soundsDir(FileSystem::Join(session.GetFolders().streamingAssetsPath, "sounds")),
          shotPending(!options.screenshotPath.empty()),
          shotFrame(ScreenshotFrame(options.atSeconds, world.time.targetFrameRate)) {
        world.onDraw = [this] { Draw(); };
        if (hooks.onSession) hooks.onSession(&session);
    }

    // One frame of the window; false once it should close.
    bool Frame() {
        const auto& app = world.services.app;
        if (stop) return false;
        window.PumpEvents(world);
        if (window.CloseRequested() || (app && app->IsQuitRequested())) return false;
        if (window.IsHidden() != hidden) {
            hidden = window.IsHidden();
            if (audio) audio->SetPaused(hidden);
        }
        if (hidden) {
            // Game time holds; transfers and queued messages still move at frame start.
            world.Step(0);
            window.WaitForEvent(kHiddenWaitMs);
            window.EndFrame(world.time.targetFrameRate);
            return true;
        }
        world.Step(shotPending ? 1.0 / std::max(1, world.time.targetFrameRate) : realDelta);
        // The sound device opens after the first frame is shown; nothing plays during the splash's
        // first frame, and opening (or failing to) takes a few milliseconds.
        if (!audio && sessionPresented) {
            audio = std::make_shared<SdlMixerAudioBackend>(soundsDir);
            world.services.audio = audio;
        }
        realDelta = window.EndFrame(world.time.targetFrameRate);
        return true;
    }

    int Run() {
        const std::function<bool()> frame = [this] { return Frame(); };
        while (frame()) {
            GameRoot* root = session.Root();
            if (hooks.driver && root && root->startupState == StartupState::Running) {
                hooks.driver(world, *root, session.Seed(), frame);
                break;
            }
        }
        if (shotPending) {
            // Closed before the moment came: no picture, and the caller should hear so.
            Log::Error("screenshot: the window closed before {} s; nothing written to {}", options.atSeconds,
                       options.screenshotPath);
            exitCode = 1;
        }
        world.onDraw = nullptr;
        if (hooks.onSession) hooks.onSession(nullptr);
        session.Shutdown();
        return exitCode;
    }

private:
    void Draw() {
        if (hidden) return;
        window.Render(world);
        // A screenshot frame runs on the virtual clock, so it shows the same moment as the headless one.
        if (shotPending && world.time.frameCount >= shotFrame) {
            shotPending = false;
            RgbaImage frame = window.ReadPixels();
            if (!frame.Empty() && frame.WritePng(options.screenshotPath)) {
                Log::Info("screenshot: {} ({}x{}, {} s)", options.screenshotPath, frame.width, frame.height,
                          world.time.now);
            } else {
                Log::Error("screenshot: could not write {}", options.screenshotPath);
                exitCode = 1;
            }
            if (options.quitAfter) stop = true;
        }
        window.Present();
        sessionPresented = true;
        if (!presented) {
            presented = true;
            Log::Debug("window: first frame presented {:.1f} ms after launch", MillisecondsSinceLaunch());
        }
    }

    const RunOptions options;
    const WindowHooks hooks;
    DesktopWindow& window;
    bool presented;
    GameSession session;
    World& world;
    std::shared_ptr<SdlMixerAudioBackend> audio;
    const std::string soundsDir;
    bool shotPending;
    const int shotFrame;
    bool stop = false;
    int exitCode = 0;
    bool hidden = false;
    bool sessionPresented = false;
    double realDelta = 0;
};

int RunWindowLoop(const RunOptions& options, const WindowHooks& hooks, GameSettings settings, DesktopWindow& window,
                  bool presented) {
    WindowLoop loop(options, hooks, std::move(settings), window, presented);
    return loop.Run();
}

#ifdef __EMSCRIPTEN__
// The page's loop, kept for the page's life: the browser calls a frame from its own loop.
WindowLoop* pageLoop = nullptr;

void RunPageLoop(const RunOptions& options, const WindowHooks& hooks, GameSettings settings,
                 std::unique_ptr<DesktopWindow> window, bool presented) {
    DesktopWindow& kept = *window.release();
    pageLoop = new WindowLoop(options, hooks, std::move(settings), kept, presented);
    emscripten_set_main_loop(
        [] {
            if (!pageLoop->Frame()) emscripten_cancel_main_loop();
        },
        0, 0);
}
#endif

}  // namespace

int RunWindowed(const RunOptions& options, const WindowHooks& hooks) {
    if (!DisplayNamed()) return RunHeadlessInstead(options);
    // The window comes first so that a failure leaves no session behind holding the store.
    auto window = std::make_unique<DesktopWindow>();
    Folders folders = ResolveFolders(options.folders);
    // Parsed and decoded on workers while the window and its renderer come up: one for the rigs,
    // one for the pictures. More threads crowd the main thread while SDL opens its video, and the
    // scene needs no rig for some 40 ms yet (the eight parse in 14 ms on one).
    PreloadGuestRigs(FileSystem::Join(folders.streamingAssetsPath, "rigs"), 1);
    WindowOptions windowOptions;
    windowOptions.iconPath = FileSystem::Join(folders.streamingAssetsPath, "sprites/icon.png");
    // At the size the window opens with; a window that turns out larger (or HiDPI) decodes again.
    const Vec2 reference = Camera::kReferenceResolution;
    const float pixelsPerUnit = std::min(static_cast<float>(windowOptions.width) / reference.x,
                                         static_cast<float>(windowOptions.height) / reference.y) *
                                Camera::kReferencePixelsPerUnit;
    TextureDecoder::Preload(LargestPictures(FileSystem::Join(folders.streamingAssetsPath, "sprites"), 3),
                            SceneRenderer::ShrinkFor(pixelsPerUnit));
    if (!window->Open(windowOptions)) {
        TextureDecoder::DropPreloaded();
        window.reset();
        SdlLibraries::QuitAll();
        return RunHeadlessInstead(options);
    }
    GameSettings settings = LoadGameSettings(folders, options.settings);
    window->UseAssets({FileSystem::Join(folders.streamingAssetsPath, "sprites"), settings.fontPath});
    bool splashShown = ShowSplashFirst(*window, folders.streamingAssetsPath);
#ifdef __EMSCRIPTEN__
    // Returns at once; the page goes on running the loop, which owns the window from here on.
    RunPageLoop(options, hooks, std::move(settings), std::move(window), splashShown);
    return 0;
#endif
    int exitCode = RunWindowLoop(options, hooks, std::move(settings), *window, splashShown);
    window.reset();
    SdlLibraries::QuitAll();
    return exitCode;
}

}  // namespace snackboard
