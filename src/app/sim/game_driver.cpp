// The simulator's gestures: the same queue, camera and hold-until-a-step the script runner uses.
#include "app/sim/game_driver.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/camera.h"
#include "engine/physics_2d.h"
#include "engine/web_service.h"
#include "engine/world.h"

namespace snackboard {

GameDriver::GameDriver(World& world, GameRoot& root) : world(world), root(root) { InstallScriptHooks(hooks); }

void GameDriver::Frame() {
    world.StepFrames(1);
    ++frames;
    releasedThisFrame = releaseQueued;
    releaseQueued = false;
    WebService& web = *world.services.web;
    while (web.ActiveCount() > 0) {
        web.Update();
        if (web.ActiveCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (frameObserver) frameObserver();
}

void GameDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void GameDriver::Seconds(double seconds) {
    // Rounds to the nearest frame: 0.51 seconds at a rate of 60 runs 31.
    Frames(static_cast<int>(std::llround(seconds * world.time.targetFrameRate)));
}

std::optional<Vec2> GameDriver::Target(const std::string& text) const {
    return hooks.Resolve({world, root}, text).point;
}

bool GameDriver::Tap(const std::string& target) {
    std::optional<Vec2> at = Target(target);
    if (!at) return false;
    Pointer(PointerEventType::Down, *at);
    Pointer(PointerEventType::Up, *at);
    return true;
}

bool GameDriver::Drag(const std::string& from, const std::string& to) {
    std::optional<Vec2> a = Target(from);
    std::optional<Vec2> b = Target(to);
    if (!a || !b) return false;
    DragPoints(*a, *b);
    return true;
}

// Contacts are only found by a physics step, so the release waits for one after the last move:
// the drop then sees the same contacts whatever frame the drag started on.
void GameDriver::DragPoints(Vec2 from, Vec2 to) {
    Pointer(PointerEventType::Down, from);
    for (int i = 1; i <= kDragMoveFrames; ++i) {
        Pointer(PointerEventType::Move, from + (to - from) * (static_cast<float>(i) / kDragMoveFrames));
    }
    Frame();
    const int64_t steps = world.physics.StepCount();
    for (int guard = 0; guard < 60 && world.physics.StepCount() == steps; ++guard) Frame();
    Pointer(PointerEventType::Up, to);
}

void GameDriver::Pointer(PointerEventType type, Vec2 worldPoint) {
    if (Camera* camera = Camera::Main(world)) {
        world.input.Queue({type, camera->WorldToScreenPoint(Vec3(worldPoint))});
    }
    if (type == PointerEventType::Up) releaseQueued = true;
    Frame();
}

}  // namespace snackboard
