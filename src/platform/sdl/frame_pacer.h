// FramePacer: holds the loop to the target frame rate when vsync does not (or is not there).
//
// With vsync on, presenting already waits for the screen; the pacer only watches that it really
// does (some drivers accept the flag and return at once) and falls back to timed waits if not.
#pragma once

#include <functional>

namespace snackboard {

class FramePacer {
public:
    // now: seconds of a monotonic clock; sleep: waits about that many seconds.
    FramePacer(std::function<double()> now, std::function<void(double)> sleep);

    void SetTargetFrameRate(int framesPerSecond);
    void SetVsync(bool on);
    bool UsesTimedWaits() const { return !vsyncTrusted; }

    // Call once per frame after presenting. Waits out the rest of the frame when needed and
    // returns the real seconds since the previous call (0 on the first).
    double EndFrame();

    // Frames measured before deciding whether vsync paces the loop.
    static constexpr int kProbeFrames = 30;
    // Probed frames are held this much short of their slot, so vsync jitter never adds a wait.
    static constexpr double kProbeSlackSeconds = 0.0005;

private:
    std::function<double()> now;
    std::function<void(double)> sleep;
    double frameSeconds = 1.0 / 60;
    bool vsyncTrusted = false;
    bool started = false;
    double last = 0;
    double deadline = 0;
    int probed = 0;
    double probeBusy = 0;  // seconds the probed frames took before any wait
};

}  // namespace snackboard
