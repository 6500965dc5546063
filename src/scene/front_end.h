// FrontEnd: the window, headless screenshots and the offscreen renderer, reached through one table.
//
// They need SDL and its many libraries, so they live in a module of their own that the game loads
// only when a window or a picture is wanted: a headless run never maps them. Tests and benchmarks
// link the same code in and hand its table over instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "scene/run_options.h"

namespace snackboard {

class World;
class GameRoot;
class GameSession;

// Output size of headless screenshots: the reference layout.
constexpr int kScreenshotWidth = 1080;
constexpr int kScreenshotHeight = 1920;

// Draws a world offscreen and writes what it drew as a PNG.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    // False when the software renderer could not start (logged); Render then draws nothing.
    virtual bool IsReady() const = 0;
    virtual void Render(World& world) = 0;
    // The frame of the last Render; false when it could not be read or written (logged).
    virtual bool WritePng(const std::string& path) const = 0;
};

// What the window loop is handed instead of knowing who else plays: both may be empty.
struct WindowHooks {
    // Takes the loop over once the game runs (a bot at play): it calls `frame` for every frame it
    // wants and returns once `frame` says the window closed.
    std::function<void(World& world, GameRoot& root, uint64_t seed, const std::function<bool()>& frame)> driver;
    // Told of the session the window plays as soon as it exists, and of none (null) as it ends.
    std::function<void(GameSession* session)> onSession;
};

class FrontEnd {
public:
    // The module's one entry point returns this table. The version changes whenever the table or
    // anything it passes changes shape, so a module left over from another build is refused; the
    // options' size catches a new field nobody bumped the version for.
    struct Table {
        int version = 0;
        std::size_t runOptionsSize = 0;
        int (*runWindowed)(const RunOptions& options, const WindowHooks& hooks) = nullptr;
        int (*runHeadlessScreenshot)(const RunOptions& options, std::ostream& out) = nullptr;
        std::unique_ptr<FrameRenderer> (*makeFrameRenderer)(int width, int height, const std::string& spritesDir,
                                                            const std::string& fontPath) = nullptr;
    };
    static constexpr int kVersion = 2;
    static constexpr const char* kModuleName = "snackboard_front.so";
    static constexpr const char* kEntryPoint = "SnackboardFrontEnd";

    // The linked-in table, else the module beside the executable or in ../lib/snackboard/ from
    // it (an installed game). Null when neither is there, logged once.
    static const Table* Find();
    // Programs that link the front end in call this once before anything runs.
    static void UseLinked(const Table* table);

    // Through the table; without a front end they log why and return 1.
    static int RunWindowed(const RunOptions& options, const WindowHooks& hooks = {});
    static int RunHeadlessScreenshot(const RunOptions& options, std::ostream& out);
    // Null without a front end (logged).
    static std::unique_ptr<FrameRenderer> MakeFrameRenderer(int width, int height, const std::string& spritesDir,
                                                            const std::string& fontPath);
};

}  // namespace snackboard

// Defined by the front end (module or linked in); the game itself looks it up by name only.
extern "C" const snackboard::FrontEnd::Table* SnackboardFrontEnd();
