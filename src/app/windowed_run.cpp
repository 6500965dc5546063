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
#include "engine/app_control.h"
#include "engine/file_system.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_mixer_audio_backend.h"
#include "platform/sdl/texture_decoder.h"

namespace snackboard {

namespace {

// How long a hidden window sleeps between frames that keep the web and messages moving.
constexpr int kHiddenWaitMs = 100;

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
    while (!stop) {
        window.PumpEvents(world);
        if (window.CloseRequested() || (app && app->IsQuitRequested())) break;
        if (window.IsHidden() != hidden) {
            hidden = window.IsHidden();
            if (audio) audio->SetPaused(hidden);
        }
        if (hidden) {
            // Game time holds; transfers and queued messages still move at frame start.
            world.Step(0);
            window.WaitForEvent(kHiddenWaitMs);
            window.EndFrame(world.time.targetFrameRate);
            continue;
        }
        world.Step(shotPending ? 1.0 / std::max(1, world.time.targetFrameRate) : realDelta);
        if (!audio && presented) {
            audio = std::make_shared<SdlMixerAudioBackend>(soundsDir);
            world.services.audio = audio;
        }
        realDelta = window.EndFrame(world.time.targetFrameRate);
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
    TextureDecoder::Preload(LargestPictures(FileSystem::Join(folders.streamingAssetsPath, "sprites"), 3));
    WindowOptions windowOptions;
    windowOptions.iconPath = FileSystem::Join(folders.streamingAssetsPath, "sprites/icon.png");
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
