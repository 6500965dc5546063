// Game time of one world: scaled time, frame count, fixed step and frame-rate settings.
#pragma once

#include <cstdint>

namespace snackboard {

struct GameTime {
    double now = 0;               // scaled game time since the world started
    float deltaTime = 0;          // scaled time of this frame (the fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0;  // real time of this frame
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;                  // game time of the last fixed step
    int maxFixedStepsPerFrame = 5;         // catch-up cap: at most 0.1 s of fixed steps per frame
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame (a breakpoint, a stall) counts as this
    int targetFrameRate = 60;
};

}  // namespace snackboard
