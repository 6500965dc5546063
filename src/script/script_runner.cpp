// The script runner: opening `set` lines, the start-up, then each command at a frame boundary.
#include "script/script_runner.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "core/game_root.h"
#include "engine/camera.h"
#include "engine/date_time_format.h"
#include "engine/file_system.h"
#include "engine/fixed_wall_clock.h"
#include "engine/input_field.h"
#include "engine/key_value_store.h"
#include "engine/physics_2d.h"
#include "engine/web_service.h"
#include "engine/world.h"
#include "scene/front_end.h"
#include "scene/game_session.h"
#include "script/script_command.h"
#include "script/script_gestures.h"
#include "script/script_hooks.h"

namespace snackboard {

namespace {

// Runs a script against a fresh game session, one command per line. The reading loop holds the
// full start-up back until the first command that needs a running game; opening set lines reach
// the store before that, and opening splash lines advance the start-up by some frames. After it,
// each command becomes store writes, input, frames or output, with target words resolved through
// the hooks and pointer input sent through the gestures. A command that fails throws a
// ScriptError, which the loop's catch reports with the line number.
struct ScriptError {
    std::string message;
};

// Holds the session, its world and the dump stream by reference, so all three must outlive it.
class ScriptRunner {
public:
    ScriptRunner(GameSession& played, std::ostream& dumps)
        : session(played), world(played.GetWorld()), out(dumps), gestures(world) {
        InstallScriptHooks(hooks);
        // The calendar stands still at one local time, so what the game dates (the first launch's
        // "in_date" in the events dump) reads the same at every run and in every time zone.
        if (auto pinned = ParseLocalDateTime(kScriptLocalTime)) {
            world.services.clock = std::make_shared<FixedWallClock>(*pinned);
        }
    }
    static constexpr const char* kScriptLocalTime = "2025-01-01 12:00:00";

    void Frame() { gestures.Frame(); }

    // 0 running, 1 failed or still waiting (the message already written to err).
    int RunStartup(double maxSeconds, std::ostream& err) {
        // The root is used without a null check here and in the other methods; RunScript tests it
        // before it builds a runner.
        GameRoot& root = *session.Root();
        // The limit is a count of frames, cut down to a whole number: 2.5 seconds at 60 frames per
        // second allow 150 frames, however long they take in real time.
        const int maxFrames = static_cast<int>(maxSeconds * world.time.targetFrameRate);
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (root.startupState == StartupState::Running || root.startupState == StartupState::Failed) break;
            Frame();
        }
        // The state is read again after the loop, because the last permitted frame may have ended
        // the start-up.
        if (root.startupState == StartupState::Running) return 0;
        if (root.startupState == StartupState::Failed) {
            err << fmt::format("start-up: stopped, the table {} could not be loaded\n", root.loadError);
        } else {
            err << fmt::format("start-up: still waiting after {} frames\n", world.time.frameCount);
        }
        return 1;
    }

    // Up to `frames` frames of the start-up, fewer when it ends first: the splash as it goes.
    void StartupFrames(int frames) {
        GameRoot& root = *session.Root();
        for (int i = 0; i < frames; ++i) {
            if (root.startupState == StartupState::Running || root.startupState == StartupState::Failed) break;
            Frame();
        }
    }

    // Every kind other than SetInt is stored as text, so callers must pass only the two set kinds.
    void Set(const ScriptCommand& c) {
        KeyValueStore& store = *world.services.store;
        if (c.kind == ScriptCommand::Kind::SetInt) {
            store.SetInt(c.key, c.intValue);
        } else {
            store.SetString(c.key, c.text);
        }
        store.Save();
    }

    // Returns false at quit.
    bool Execute(const ScriptCommand& c) {
        using Kind = ScriptCommand::Kind;
        switch (c.kind) {
            case Kind::Blank: return true;
            case Kind::Wait: {
                // Rounds to the nearest frame: at 60 frames per second, 0.33 seconds is 19.8 and
                // runs 20 frames, while 0.008 seconds is 0.48 and runs none.
                const int frames = static_cast<int>(std::llround(c.seconds * world.time.targetFrameRate));
                for (int i = 0; i < frames; ++i) Frame();
                return true;
            }
            case Kind::Frames:
                for (int i = 0; i < c.frames; ++i) Frame();
                return true;
            case Kind::SetInt:
            case Kind::SetText: Set(c); return true;
            case Kind::Quit: return false;
            case Kind::Press: Pointer(PointerEventType::Down, c.point); return true;
            case Kind::Move: Pointer(PointerEventType::Move, c.point); return true;
            case Kind::Release: Pointer(PointerEventType::Up, c.point); return true;
            case Kind::Click: {
                // Resolved once, before the press, so the release goes to the same point even if
                // the frame in between moves the object. The press and the release take a frame
                // each, where Tap puts both in one.
                Vec2 at = Target(c.text);
                Pointer(PointerEventType::Down, at);
                Pointer(PointerEventType::Up, at);
                return true;
            }
            // Both ends are resolved before the press, so the drag heads for where its end target
            // stood at the start, and an unknown target stops the script before any input is sent.
            case Kind::Drag: Drag(Target(c.from), Target(c.to)); return true;
            case Kind::Tap:
                if (!gestures.Tap(Target(c.text))) throw ScriptError{"the scene has no camera"};
                return true;
            case Kind::Flick: {
                // Separate statements fix the order of lookup: when both ends fail, the error for
                // `from` is the one reported.
                const Vec2 from = Target(c.from);
                const Vec2 to = Target(c.to);
                if (!gestures.Flick(from, to)) throw ScriptError{"the scene has no camera"};
                return true;
            }
            case Kind::Screenshot: Screenshot(c.text); return true;
            case Kind::Dump: out << DumpJson(hooks.Dump(Context())) << '\n' << std::flush; return true;
            case Kind::Type: Type(c.key, c.text); return true;
            case Kind::Back:
                // Queued before the frame, so that the frame has the back request waiting when it
                // runs.
                world.input.QueueBack();
                Frame();
                return true;
            case Kind::Splash:
                // RunScript handles opening splash lines itself, so one that reaches this switch
                // comes after the start-up.
                throw ScriptError{"splash: the start-up is over; splash lines come before every other command"};
        }
        return true;
    }

private:
    ScriptContext Context() { return {world, *session.Root()}; }

    Vec2 Target(const std::string& text) {
        TargetPoint target = hooks.Resolve(Context(), text);
        if (!target.point) throw ScriptError{target.error};
        return *target.point;
    }

    void Pointer(PointerEventType type, Vec2 worldPoint) {
        if (!gestures.Pointer(type, worldPoint)) throw ScriptError{"the scene has no camera"};
    }

    void Drag(Vec2 from, Vec2 to) {
        if (!gestures.Drag(from, to)) throw ScriptError{"the scene has no camera"};
    }

    // Focus the field, clear it, and send the text the way the keyboard does.
    void Type(const std::string& word, const std::string& text) {
        std::string error;
        InputField* field = hooks.ResolveField(Context(), word, error);
        if (!field) throw ScriptError{error};
        // The queued text names no field, so the focus is set before the frame that delivers it.
        field->Focus();
        field->SetText("");
        world.input.QueueText({TextEventType::Commit, text});
        Frame();
    }

    void Screenshot(const std::string& path) {
        // Created by the first screenshot and kept for later ones, so a script without screenshots
        // builds no renderer.
        if (!renderer) {
            renderer = FrontEnd::MakeFrameRenderer(
                kScreenshotWidth, kScreenshotHeight,
                FileSystem::Join(session.GetFolders().streamingAssetsPath, "sprites"), session.Settings().fontPath);
        }
        if (!renderer || !renderer->IsReady()) throw ScriptError{"screenshot: the software renderer is not available"};
        // No frame is run here, so a screenshot between two commands does not change the frame
        // count.
        renderer->Render(world);
        if (!renderer->WritePng(path)) throw ScriptError{fmt::format("screenshot: cannot write {}", path)};
    }

    GameSession& session;
    World& world;
    std::ostream& out;
    ScriptHooks hooks;
    ScriptGestures gestures;
    std::unique_ptr<FrameRenderer> renderer;
};

}  // namespace

int RunScript(const RunOptions& options, std::ostream& out, std::ostream& err) {
    if (options.scriptPath == "-") return RunScript(options, std::cin, out, err);
    std::ifstream file(options.scriptPath, std::ios::binary);
    // Returns the same status as a script error, before any session is built.
    if (!file) {
        err << fmt::format("script: cannot open {}\n", options.scriptPath);
        return 2;
    }
    return RunScript(options, file, out, err);
}

int RunScript(const RunOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    GameSession session(options);
    if (!session.Root()) {
        err << "start-up: the scene could not be built\n";
        return 1;
    }
    // Declared after the session it refers to, so it is destroyed first.
    ScriptRunner runner(session, out);
    int lineNumber = 0;
    bool started = false;
    bool inSplash = false;
    int status = 0;
    std::string line;
    try {
        while (std::getline(in, line)) {
            // Counted before parsing and for blank lines too, so an error names the line's real
            // place in the script.
            ++lineNumber;
            ScriptParse parsed = ParseScriptLine(line);
            if (!parsed.ok) throw ScriptError{parsed.error};
            const ScriptCommand& c = parsed.command;
            const bool isSet = c.kind == ScriptCommand::Kind::SetInt || c.kind == ScriptCommand::Kind::SetText;
            // Blank lines are skipped here so that they do not set off the start-up. Once it has
            // run, set lines go through Execute like other commands.
            if (!started && (c.kind == ScriptCommand::Kind::Blank || isSet)) {
                if (isSet) runner.Set(c);  // opening sets shape the start-up itself
                continue;
            }
            // Opening splash lines run part of the start-up; a screenshot between them shows the splash.
            if (!started && c.kind == ScriptCommand::Kind::Splash) {
                runner.StartupFrames(c.frames);
                inSplash = true;
                continue;
            }
            // Without an earlier splash line, a screenshot falls through to the block below and
            // the start-up runs to its end first.
            if (!started && inSplash && c.kind == ScriptCommand::Kind::Screenshot) {
                runner.Execute(c);
                continue;
            }
            if (!started) {
                started = true;
                // Continues from wherever the splash lines left the start-up, with the frame limit
                // counted afresh.
                if (runner.RunStartup(options.maxSeconds, err) != 0) {
                    session.Shutdown();
                    return 1;
                }
            }
            if (!runner.Execute(c)) break;
        }
        // A script that is empty or has only opening lines still runs the start-up, so its status
        // tells whether the game came up.
        if (!started && runner.RunStartup(options.maxSeconds, err) != 0) status = 1;
    } catch (const ScriptError& e) {
        err << fmt::format("script:{}: {}\n", lineNumber, e.message) << std::flush;
        status = 2;
    }
    session.Shutdown();
    return status;
}

}  // namespace snackboard
