// ScriptGestures: frames and pointer gestures through the world's input queue and camera, as a finger gives them.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/input.h"
#include "engine/math_types.h"

namespace snackboard {

class World;

// Shared by the script runner and the simulator's bots, so both play the game the same way.
class ScriptGestures {
public:
    // Frames a drag spends travelling from its first point to its second.
    static constexpr int kDragMoveFrames = 8;

    explicit ScriptGestures(World& target) : world(target) {}
    // `step` runs one frame instead of a virtual-clock step; a window passes its own frame (events,
    // real time, drawing), which also moves transfers, so frames then do not wait for downloads.
    ScriptGestures(World& target, std::function<void()> stepper) : world(target), step(std::move(stepper)) {}

    // Runs after every frame (the simulator checks and samples there); it may throw to stop a run.
    void OnFrame(std::function<void()> observer) { frameObserver = std::move(observer); }

    // One frame, then every download it started runs to its end before the next frame, so the
    // frame at which a table arrives does not depend on how fast the disk or the network is.
    void Frame();
    // Queues one pointer event at a world point and runs a frame; false (nothing sent) without a camera.
    bool Pointer(PointerEventType type, Vec2 worldPoint);
    // Queues one pointer event for the next frame without running it.
    bool QueuePointer(PointerEventType type, Vec2 worldPoint);
    // Press, travel, then hold still at the end until a physics step has run after the last move:
    // contacts are only found by a step, so the drop then sees the same contacts whatever frame
    // the drag started on. False without a camera.
    bool Drag(Vec2 from, Vec2 to);
    // Press and release in one frame.
    bool Tap(Vec2 at);
    // Press and move to `to` in one frame, release there in the next: the quickest flick a
    // touch screen reports.
    bool Flick(Vec2 from, Vec2 to);

    int64_t FrameCount() const { return frames; }
    // The frame that just ran took a pointer release.
    bool ReleasedThisFrame() const { return releasedThisFrame; }

private:
    World& world;
    std::function<void()> step;
    std::function<void()> frameObserver;
    int64_t frames = 0;
    bool releaseQueued = false;
    bool releasedThisFrame = false;
};

}  // namespace snackboard
