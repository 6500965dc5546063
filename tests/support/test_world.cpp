// TestWorld: headless services, a reference camera and gestures through the real input queue.
#include "support/test_world.h"

#include "engine/service_setup.h"

namespace snackboard::testing {

// Sets up a world with headless services and one camera, then turns gestures at world positions
// into pointer events. Each gesture maps its position through the camera, queues the event and
// steps the world so the game handles it. Nothing moves between calls, as time advances only
// through stepping. The accessors at the end expose the installed services by their concrete
// types.
TestWorld::TestWorld(uint64_t seed) {
    InstallHeadlessServices(world, seed);
    GameObject* cameraObject = world.CreateObject("Main Camera");
    camera = cameraObject->AddComponent<Camera>();
}

bool TestWorld::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each step and once more after the last, so a condition that already holds
        // costs no frame, and maxFrames of 0 still checks once.
        if (condition()) return true;
        world.StepFrames(1);
    }
    return condition();
}

Vec2 TestWorld::ToScreen(Vec2 worldPosition) const { return camera->WorldToScreenPoint(Vec3(worldPosition)); }

void TestWorld::Press(Vec2 worldPosition) {
    world.input.QueueDown(ToScreen(worldPosition));
    world.StepFrames(1);
}

void TestWorld::DragTo(Vec2 worldPosition) {
    world.input.QueueMove(ToScreen(worldPosition));
    world.StepFrames(1);
}

void TestWorld::Release(Vec2 worldPosition) {
    world.input.QueueUp(ToScreen(worldPosition));
    world.StepFrames(1);
}

void TestWorld::Tap(Vec2 worldPosition) {
    // Press and release fall in separate frames, unlike TapInOneFrame.
    Press(worldPosition);
    Release(worldPosition);
}

void TestWorld::TapInOneFrame(Vec2 worldPosition) {
    world.input.QueueDown(ToScreen(worldPosition));
    world.input.QueueUp(ToScreen(worldPosition));
    world.StepFrames(1);
}

void TestWorld::Flick(Vec2 from, Vec2 to) {
    world.input.QueueDown(ToScreen(from));
    world.input.QueueMove(ToScreen(to));
    world.StepFrames(1);
    Release(to);
}

void TestWorld::Drag(Vec2 from, Vec2 to, int steps) {
    Press(from);
    // With 5 steps from x 0 to 10 the pointer visits 2, 4, 6, 8 and 10. Starting at 1 skips the
    // point already pressed, and the last step lands on the target.
    for (int i = 1; i <= steps; ++i) DragTo(from + (to - from) * (static_cast<float>(i) / steps));
    HoldUntilFixedStep();
    Release(to);
}

void TestWorld::HoldUntilFixedStep() {
    const int64_t steps = world.physics.StepCount();
    // A rendered frame need not contain a physics step, so this watches the step counter. The
    // guard gives up after 60 frames, so a world whose physics stands still cannot hang the test.
    for (int guard = 0; guard < 60 && world.physics.StepCount() == steps; ++guard) world.StepFrames(1);
}

// These casts are unchecked: they hold only while the world keeps the service types named here, so
// a test that swaps in another class must not use the matching accessor.
MemoryKeyValueStore& TestWorld::Store() { return static_cast<MemoryKeyValueStore&>(*world.services.store); }
NullAudioBackend& TestWorld::Audio() { return static_cast<NullAudioBackend&>(*world.services.audio); }
RecordingUrlOpener& TestWorld::Urls() { return static_cast<RecordingUrlOpener&>(*world.services.urls); }
FixedWallClock& TestWorld::Clock() { return static_cast<FixedWallClock&>(*world.services.clock); }

}  // namespace snackboard::testing
