// GameDriver: the simulator's hand on a running game: frames, taps and drags through the input queue.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/script_hooks.h"
#include "engine/input.h"
#include "engine/math_types.h"

namespace snackboard {

class GameRoot;
class World;

// Plays the way the script runner does: every gesture goes through the world's input queue and
// the main camera, so the game sees exactly what a finger would give it, and every target is a
// script target ("R,C", "purchase", "bin", "guest", "unlock R,C").
class GameDriver {
public:
    static constexpr int kDragMoveFrames = 8;

    GameDriver(World& world, GameRoot& root);

    World& GetWorld() { return world; }
    GameRoot& Root() { return root; }
    const ScriptHooks& Hooks() const { return hooks; }

    // Runs after every frame; the simulator checks and samples there. It may throw to stop a player.
    void OnFrame(std::function<void()> observer) { frameObserver = std::move(observer); }

    // One frame; downloads it started (the packaged tables) run to their end first.
    void Frame();
    void Frames(int count);
    void Seconds(double seconds);

    // Where a script target is now, or nothing when it is not on screen.
    std::optional<Vec2> Target(const std::string& text) const;
    // Press and release on a target; false when it is not on screen.
    bool Tap(const std::string& target);
    // Press on one target, travel to the other, hold until a physics step, release; false when
    // either target is not on screen (then nothing was sent).
    bool Drag(const std::string& from, const std::string& to);
    void DragPoints(Vec2 from, Vec2 to);

    int64_t FrameCount() const { return frames; }
    // The frame that just ran took a pointer release (for the observer).
    bool ReleasedThisFrame() const { return releasedThisFrame; }

private:
    void Pointer(PointerEventType type, Vec2 worldPoint);

    World& world;
    GameRoot& root;
    ScriptHooks hooks;
    std::function<void()> frameObserver;
    int64_t frames = 0;
    bool releaseQueued = false;
    bool releasedThisFrame = false;
};

}  // namespace snackboard
