// Frames that wait for their downloads, pointer events through the camera, drags that hold until a physics step.
#include "script/script_gestures.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/camera.h"
#include "engine/physics_2d.h"
#include "engine/web_service.h"
#include "engine/world.h"

namespace snackboard {

void ScriptGestures::Frame() {
    if (step) {
        step();
    } else {
        // The floor of 1 guards the division against a rate of zero or below. At 60 the step is
        // 1/60 s.
        world.Step(1.0 / std::max(1, world.time.targetFrameRate));  // StepFrames(1), without its loop
    }
    ++frames;
    // Handed over after the step, so the flag is true for exactly the frame that consumed a queued
    // release.
    releasedThisFrame = releaseQueued;
    releaseQueued = false;
    WebService& web = *world.services.web;
    // Without a custom step, the frame ends only when the web service is idle, so downloads are
    // finished before the observer and the next frame.
    while (!step && !web.Idle()) {
        web.Update();
        if (!web.Idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (frameObserver) frameObserver();
}

// Converts with the camera as it is now. Without a main camera nothing is queued and the gesture
// fails.
bool ScriptGestures::QueuePointer(PointerEventType type, Vec2 worldPoint) {
    Camera* camera = Camera::Main(world);
    if (!camera) return false;
    world.input.Queue({type, camera->WorldToScreenPoint(Vec3(worldPoint))});
    if (type == PointerEventType::Up) releaseQueued = true;
    return true;
}

bool ScriptGestures::Pointer(PointerEventType type, Vec2 worldPoint) {
    if (!QueuePointer(type, worldPoint)) return false;
    Frame();
    return true;
}

// Press and release are queued together and handled in one frame.
bool ScriptGestures::Tap(Vec2 at) {
    if (!QueuePointer(PointerEventType::Down, at)) return false;
    return Pointer(PointerEventType::Up, at);
}

// Takes two frames: press and move share the first, the release comes in the second.
bool ScriptGestures::Flick(Vec2 from, Vec2 to) {
    if (!QueuePointer(PointerEventType::Down, from)) return false;
    Pointer(PointerEventType::Move, to);
    return Pointer(PointerEventType::Up, to);
}

bool ScriptGestures::Drag(Vec2 from, Vec2 to) {
    if (!Pointer(PointerEventType::Down, from)) return false;
    for (int i = 1; i <= kDragMoveFrames; ++i) {
        // Counting from 1 makes the last move land exactly on the target.
        Pointer(PointerEventType::Move, from + (to - from) * (static_cast<float>(i) / kDragMoveFrames));
    }
    // The last move's body position lands at the next step, which also finds its contacts.
    const int64_t steps = world.physics.StepCount();
    // The limit of 60 frames lets the drag finish even if physics does not step.
    for (int guard = 0; guard < 60 && world.physics.StepCount() == steps; ++guard) Frame();
    return Pointer(PointerEventType::Up, to);
}

}  // namespace snackboard
