// GameDriver: the simulator's hand on a running game: the script runner's gestures at its targets.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "script/script_gestures.h"
#include "script/script_hooks.h"

namespace snackboard {

class GameRoot;
class World;

// Every gesture goes through the world's input queue and the main camera (ScriptGestures, as in
// the script runner), and every target is a script target ("R,C", "purchase", "bin", "guest",
// "unlock R,C"), so a bot can do nothing a finger could not.
class GameDriver {
public:
    // `step` replaces the virtual clock's frame (see ScriptGestures); a window passes its own.
    GameDriver(World& world, GameRoot& root, std::function<void()> step = {});

    World& GetWorld() { return world; }
    GameRoot& Root() { return root; }
    const ScriptHooks& Hooks() const { return hooks; }

    // Runs after every frame; the simulator checks and samples there. It may throw to stop a player.
    void OnFrame(std::function<void()> observer) { gestures.OnFrame(std::move(observer)); }

    void Frame() { gestures.Frame(); }
    void Frames(int count);
    void Seconds(double seconds);

    // Where a script target is now, or nothing when it is not on screen.
    std::optional<Vec2> Target(const std::string& text) const;
    // Press and release on a target; false when it is not on screen.
    bool Tap(const std::string& target);
    // A drag from one target to another; false when either is not on screen (then nothing was sent).
    bool Drag(const std::string& from, const std::string& to);

    int64_t FrameCount() const { return gestures.FrameCount(); }
    bool ReleasedThisFrame() const { return gestures.ReleasedThisFrame(); }

private:
    World& world;
    GameRoot& root;
    ScriptHooks hooks;
    ScriptGestures gestures;
};

}  // namespace snackboard
