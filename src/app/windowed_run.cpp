// Windowed mode: the desktop window's frame loop around one game session, with optional screenshot.
#include "app/windowed_run.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <iostream>
#include <memory>

#include "app/game_session.h"
#include "app/guest_templates.h"
#include "app/headless_run.h"
#include "app/headless_screenshot.h"
#include "app/launch_clock.h"
#include "app/sim/board_view.h"
#include "app/sim/bot.h"
#include "app/sim/game_driver.h"
#include "core/game_root.h"
#include "engine/app_control.h"
#include "engine/camera.h"
#include "engine/file_system.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/random_source.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_mixer_audio_backend.h"
#include "platform/sdl/texture_decoder.h"

namespace snackboard {

namespace {

// How long a hidden window sleeps between frames that keep the web and messages moving.
constexpr int kHiddenWaitMs = 100;
// Time a bot waits when it has nothing to do, as in the simulator.
constexpr double kBotIdleSeconds = 0.5;

bool DisplayNamed() {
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

struct WindowClosed {};

// The simulator's bot plays in the window through the same input queue as a finger, one window
// frame per gesture frame, until the window closes: long runs of real play for measuring.
void PlayBot(const std::string& name, Bot& bot, World& world, GameRoot& root, uint64_t seed,
             const std::function<bool()>& frame) {
    Log::Info("window: the {} bot plays", name);
    RandomSource random(seed * 0x9E3779B97F4A7C15ull + 17);
    GameDriver driver(world, root, [&frame] {
        if (!frame()) throw WindowClosed{};
    });
    try {
        for (;;) {
            if (bot.Play(BoardView::Read(root), driver, random) == BotAction::None) driver.Seconds(kBotIdleSeconds);
        }
    } catch (const WindowClosed&) {
    }
}

int RunHeadlessInstead(const RunOptions& options) {
    std::cout << "snackboard: no display found; running the headless start-up instead\n";
    return RunHeadless(options, std::cout);
}

int RunWindowLoop(const RunOptions& options, DesktopWindow& window) {
    GameSession session(options);
    World& world = session.GetWorld();
    window.UseAssets({FileSystem::Join(session.GetFolders().streamingAssetsPath, "sprites"),
                       session.Settings().fontPath});
    // The sound device opens after the first frame is shown; nothing plays during the splash's
    // first frame, and opening (or failing to) takes a few milliseconds.
    std::shared_ptr<SdlMixerAudioBackend> audio;
    const std::string soundsDir = FileSystem::Join(session.GetFolders().streamingAssetsPath, "sounds");
    const auto& app = world.services.app;

    // A screenshot frame runs on the virtual clock, so it shows the same moment as the headless one.
    bool shotPending = !options.screenshotPath.empty();
    const int shotFrame = ScreenshotFrame(options.atSeconds, world.time.targetFrameRate);
    bool stop = false;
    int exitCode = 0;
    bool hidden = false;
    bool presented = false;

    world.onDraw = [&] {
        if (hidden) return;
        window.Render(world);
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
        if (!presented) {
            presented = true;
            Log::Debug("window: first frame presented {:.1f} ms after launch", MillisecondsSinceLaunch());
        }
    };

    double realDelta = 0;
    // One frame of the window; false once it should close.
    auto frame = [&] {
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
        if (!audio && presented) {
            audio = std::make_shared<SdlMixerAudioBackend>(soundsDir);
            world.services.audio = audio;
        }
        realDelta = window.EndFrame(world.time.targetFrameRate);
        return true;
    };

    std::unique_ptr<Bot> bot = options.bot.empty() ? nullptr : MakeBot(options.bot);
    while (frame()) {
        GameRoot* root = session.Root();
        if (bot && root && root->startupState == StartupState::Running) {
            PlayBot(options.bot, *bot, world, *root, session.Seed(), frame);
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
    session.Shutdown();
    return exitCode;
}

}  // namespace

int RunWindowed(const RunOptions& options) {
    if (!DisplayNamed()) return RunHeadlessInstead(options);
    // The window comes first so that a failure leaves no session behind holding the store.
    auto window = std::make_unique<DesktopWindow>();
    Folders folders = ResolveFolders(options.folders);
    // Parsed and decoded on workers while the window and its renderer come up.
    PreloadGuestRigs(FileSystem::Join(folders.streamingAssetsPath, "rigs"));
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
    int exitCode = RunWindowLoop(options, *window);
    window.reset();
    SdlLibraries::QuitAll();
    return exitCode;
}

}  // namespace snackboard
