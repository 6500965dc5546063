// TestWorld: a headless world on the virtual clock with a main camera, pointer gestures at world positions and typed
// access to the stand-in services.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/camera.h"
#include "engine/fixed_wall_clock.h"
#include "engine/memory_key_value_store.h"
#include "engine/null_audio_backend.h"
#include "engine/recording_url_opener.h"
#include "engine/world.h"

namespace snackboard::testing {

class TestWorld {
public:
    explicit TestWorld(uint64_t seed = 1);

    World& GetWorld() { return world; }
    Camera& MainCamera() { return *camera; }

    void StepFrames(int frames) { world.StepFrames(frames); }
    void StepSeconds(double seconds) { world.StepSeconds(seconds); }
    // Steps frame by frame until the condition holds; false if maxFrames pass first.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600);

    // Each gesture queues its pointer event at the screen point of a world position and runs one frame.
    void Press(Vec2 worldPosition);
    void DragTo(Vec2 worldPosition);
    void Release(Vec2 worldPosition);
    void Tap(Vec2 worldPosition);
    // The quick gestures a touch screen reports within one frame: press and release together;
    // press and a move to `to` together, then the release there in the next frame.
    void TapInOneFrame(Vec2 worldPosition);
    void Flick(Vec2 from, Vec2 to);
    // Press at from, move in steps to `to` (one frame each), hold there until a physics step has
    // run after the last move (contacts come from steps), release there.
    void Drag(Vec2 from, Vec2 to, int steps = 5);
    // Steps frames, the pointer held still, until a physics step has run.
    void HoldUntilFixedStep();

    GameObject* Find(std::string_view path) const { return world.Find(path); }

    MemoryKeyValueStore& Store();
    NullAudioBackend& Audio();
    RecordingUrlOpener& Urls();
    FixedWallClock& Clock();

private:
    Vec2 ToScreen(Vec2 worldPosition) const;

    World world;
    Camera* camera = nullptr;
};

}  // namespace snackboard::testing
