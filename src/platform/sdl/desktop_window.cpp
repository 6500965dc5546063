// SDL window, accelerated renderer (software as a fallback), event translation and pacing.
#include "platform/sdl/desktop_window.h"

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/app_control.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/image_library.h"
#include "platform/sdl/pointer_router.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/text_input_router.h"

namespace snackboard {

namespace {

// Small enough for any desk, large enough that the board stays touchable.
constexpr int kMinimumWidth = 180;
constexpr int kMinimumHeight = 320;

double MonotonicSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SleepSeconds(double seconds) {
#ifdef __EMSCRIPTEN__
    // The browser paces the frames; a wait here would only hold its thread.
    (void)seconds;
    return;
#endif
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000));
}

// Whether a GPU is there to drive GL. Only Linux desktops are asked (a render node or the NVIDIA
// device); elsewhere, or when SDL_RENDER_DRIVER names a renderer, SDL decides as usual.
bool GpuLikely() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return true;
    std::error_code ec;
    // With `ec` a missing /dev/dri gives an empty loop instead of an exception, and the check
    // falls through to the NVIDIA device.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

}  // namespace

// What the window's methods share. Open fills videoUp, libraries, window and renderer in that
// order and UseAssets adds the scene; a null or empty member means that step has not been reached,
// which the methods test before using it.
struct DesktopWindow::Impl {
    bool videoUp = false;
    std::optional<SdlLibraries> libraries;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::optional<SceneRenderer> scene;
    FramePacer pacer{MonotonicSeconds, SleepSeconds};
    std::optional<PointerRouter> router;
    // Tells which Input the router was built for; it is only compared, never read through.
    const Input* routedInput = nullptr;
    TextInputRouter text;
    // Drawable pixels per window unit on each axis; above 1 on a high-density display.
    Vec2 pixelRatio{1, 1};
    bool vsync = false;
    bool closeRequested = false;
    bool minimised = false;
    bool background = false;
    Vec2 drawable{1, 1};
    std::string pendingIcon;

    // A missing library or picture is only logged, since the window works without an icon. SDL
    // copies the surface, so it can be freed at once.
    void SetIcon(const std::string& path) {
        const ImageLibrary* image = ImageLibrary::Get();
        if (SDL_Surface* icon = image ? image->load(path.c_str()) : nullptr) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Info("window: no icon at {} ({})", path, image ? SDL_GetError() : "no SDL_image");
        }
    }

    // Undoes Open in reverse, with guards because Open may have stopped early. Members are
    // destroyed only after this body has run, so the scene and the libraries are reset by hand to
    // go before the renderer and the video subsystem.
    ~Impl() {
        scene.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        libraries.reset();
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Builds the router on first use and again when a world with another Input comes along, which
    // drops the state of any press in progress. For the same Input the returned reference stays
    // valid.
    PointerRouter& Router(World& world) {
        if (!router || routedInput != &world.input) {
            router.emplace(world.input);
            routedInput = &world.input;
        }
        return *router;
    }

    // Carries the current window and drawable sizes to the router, the main camera and the app. It
    // runs at every pump and every render, so a camera that has become the main one since the last
    // call gets its viewport too.
    void UpdateSizes(World& world) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        // On failure or an empty drawable the last good sizes stay in force.
        if (SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0 || dw <= 0 || dh <= 0) return;
        drawable = {static_cast<float>(dw), static_cast<float>(dh)};
        PointerRouter& pointer = Router(world);
        pointer.SetDrawableSize(drawable);
        if (ww > 0 && wh > 0) {
            // A 400x800 window with an 800x1600 drawable gives a ratio of 2 on both axes.
            pixelRatio = {drawable.x / static_cast<float>(ww), drawable.y / static_cast<float>(wh)};
            pointer.SetPixelRatio(pixelRatio);
        }
        if (Camera* camera = Camera::Main(world)) camera->SetLetterboxedViewport(drawable);
        // The app is told only when the size differs from what it holds, so an unchanged window
        // causes no call each frame.
        if (auto* app = world.services.app.get(); app && (app->ScreenWidth() != dw || app->ScreenHeight() != dh)) {
            app->SetScreenSize(dw, dh);
        }
    }

    // Mouse positions arrive in window units and finger positions as fractions of the window from
    // 0 to 1, which is why the router is given both a pixel ratio and a drawable size.
    void Handle(const SDL_Event& e, PointerRouter& pointer) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: closeRequested = true; break;
            case SDL_APP_WILLENTERBACKGROUND:
                background = true;
                // The release of a press may not be delivered once the app is in the background,
                // so the press is ended here.
                pointer.Cancel();
                break;
            case SDL_APP_DIDENTERFOREGROUND: background = false; break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The cached layers lived in a target texture the driver has dropped.
                if (scene) scene->InvalidateLayerCache();
                break;
            case SDL_WINDOWEVENT: HandleWindow(e.window, pointer); break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches also arrive as mouse events; the finger events below carry them.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    pointer.MouseDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    pointer.MouseUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    pointer.MouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                }
                break;
            case SDL_FINGERDOWN: pointer.FingerDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
            case SDL_FINGERMOTION: pointer.FingerMove(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
            case SDL_FINGERUP: pointer.FingerUp(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
            default: break;
        }
    }

    // Losing focus cancels the press but leaves `minimised` alone, because an unfocused window can
    // still be in view.
    void HandleWindow(const SDL_WindowEvent& e, PointerRouter& pointer) {
        switch (e.event) {
            case SDL_WINDOWEVENT_CLOSE: closeRequested = true; break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                minimised = true;
                pointer.Cancel();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: pointer.Cancel(); break;
            default: break;
        }
    }
};

DesktopWindow::DesktopWindow() : impl(std::make_unique<Impl>()) {}

DesktopWindow::~DesktopWindow() = default;

bool DesktopWindow::Open(const WindowOptions& options) {
    if (impl->window) return true;
    // Long input-method compositions (a whole Chinese name) arrive whole instead of cut at 32 bytes;
    // the composition is drawn by the game in its own field.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // The phone's back button comes to the game (which asks before quitting) instead of closing it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning("window: no video ({})", SDL_GetError());
        return false;
    }
    impl->videoUp = true;
    // SDL falls back to windows nobody can see when the display is unreachable; that is no display.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        Log::Warning("window: no display reachable (SDL chose the {} video driver)", driver);
        return false;
    }
    impl->libraries.emplace();
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        Log::Warning("window: cannot open a {}x{} window ({})", options.width, options.height, SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(impl->window, kMinimumWidth, kMinimumHeight);
    // Set once the first frame is up: decoding the picture would only hold the splash back.
    impl->pendingIcon = options.iconPath;
    if (!GpuLikely()) {
        // Mesa's GL without a GPU is a software rasterizer that takes a tenth of a second to start
        // and draws our plain copies no faster than SDL's own software renderer, which starts at
        // once. The window surface then needs no GL either.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        if (impl->renderer) Log::Info("window: no GPU device found; drawing with the software renderer");
    }
    if (!impl->renderer) {
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!impl->renderer) {
        Log::Info("window: no accelerated renderer ({}); drawing in software", SDL_GetError());
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->renderer) {
        Log::Warning("window: no renderer at all ({})", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
        impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info("window: {} video, renderer {}{}", SDL_GetCurrentVideoDriver(), info.name ? info.name : "?",
                  impl->vsync ? " with vsync" : "");
    }
    impl->pacer.SetVsync(impl->vsync);
    return true;
}

// Needs a successful Open first, since the scene draws through that renderer. Until this is called
// Render only clears to black; a second call replaces the scene.
void DesktopWindow::UseAssets(const RenderAssets& assets) {
    if (!impl->renderer) return;
    impl->scene.reset();
    impl->scene.emplace(impl->renderer, assets, SDL_GetWindowPixelFormat(impl->window));
    impl->scene->SetPrefetchCovered(true);
    impl->scene->SetTexturesSizedToView(true);
}

void DesktopWindow::PumpEvents(World& world) {
    if (!impl->window) return;
    PointerRouter& pointer = impl->Router(world);
    impl->UpdateSizes(world);
    SDL_Event e;
    impl->text.Follow(world.input, impl->window, impl->pixelRatio);
    auto clipboard = [] {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    };
    while (SDL_PollEvent(&e)) {
        impl->Handle(e, pointer);
        if (auto typed = TextInputRouter::Translate(e, clipboard)) world.input.QueueText(std::move(*typed));
        // Esc on the desktop, the back button on a phone; a held key repeats nothing.
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
            world.input.QueueBack();
        }
        if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) impl->UpdateSizes(world);
    }
}

bool DesktopWindow::CloseRequested() const { return impl->closeRequested; }

// Two separate flags, so a window event such as RESTORED cannot clear the background state, nor a
// return to the foreground the minimised one.
bool DesktopWindow::IsHidden() const { return impl->minimised || impl->background; }

void DesktopWindow::WaitForEvent(int timeoutMs) {
#ifdef __EMSCRIPTEN__
    return;  // a hidden page gets no frames at all
#endif
    if (impl->window) SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void DesktopWindow::Render(World& world) {
    if (!impl->renderer) return;
    if (!impl->scene) {
        SDL_SetRenderDrawColor(impl->renderer, 0, 0, 0, 255);
        SDL_RenderClear(impl->renderer);
        return;
    }
    impl->UpdateSizes(world);
    impl->scene->Draw(world);
}

RgbaImage DesktopWindow::ReadPixels() const { return impl->scene ? impl->scene->ReadPixels() : RgbaImage{}; }

void DesktopWindow::Present() {
    if (impl->renderer) SDL_RenderPresent(impl->renderer);
    // The path is emptied before the icon is loaded, so the attempt is made once, after the first
    // present, even if it fails.
    if (!impl->pendingIcon.empty()) impl->SetIcon(std::exchange(impl->pendingIcon, {}));
}

// The rate is passed on every frame, so a changed target applies from the frame that is ending.
double DesktopWindow::EndFrame(int targetFrameRate) {
    impl->pacer.SetTargetFrameRate(targetFrameRate);
    return impl->pacer.EndFrame();
}

Vec2 DesktopWindow::DrawableSize() const { return impl->drawable; }

// False as well when the renderer has vsync but the pacer reports that it uses timed waits.
bool DesktopWindow::HasVsync() const { return impl->vsync && !impl->pacer.UsesTimedWaits(); }

}  // namespace snackboard
