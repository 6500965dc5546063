// Timed frame waits with a deadline that does not pile up debt after a slow frame.
#include "platform/sdl/frame_pacer.h"

#include <algorithm>

#include "engine/log.h"

namespace snackboard {

FramePacer::FramePacer(std::function<double()> n, std::function<void(double)> s)
    : now(std::move(n)), sleep(std::move(s)) {}

void FramePacer::SetTargetFrameRate(int framesPerSecond) { frameSeconds = 1.0 / std::max(1, framesPerSecond); }

void FramePacer::SetVsync(bool on) {
    vsyncTrusted = on;
    probed = 0;
    probeBusy = 0;
}

double FramePacer::EndFrame() {
    double t = now();
    if (!started) {
        started = true;
        last = t;
        deadline = t + frameSeconds;
        return 0;
    }

    if (vsyncTrusted && probed < kProbeFrames) {
        // Until the probe has decided, a frame is held to its slot as if vsync were off, so a driver
        // that ignores the flag cannot rush the first frames (the splash counts frames). The probe
        // measures the frame before that wait; the slack keeps a real vsync from ever waiting here.
        probeBusy += t - last;
        if (++probed == kProbeFrames) {
            // Vsync at any real refresh rate takes well over half of our frame; much less means the
            // driver does not wait.
            double average = probeBusy / kProbeFrames;
            if (average < frameSeconds * 0.5) {
                vsyncTrusted = false;
                Log::Info("window: vsync does not pace frames ({:.1f} ms a frame); using timed waits", average * 1000);
            }
        }
        if (vsyncTrusted) {
            const double slot = last + frameSeconds - kProbeSlackSeconds;
            if (t < slot) {
                sleep(slot - t);
                t = now();
            }
            deadline = t + frameSeconds;
        } else {
            deadline = last + frameSeconds;  // the timed waits below take this frame over
        }
    }

    if (!vsyncTrusted) {
        if (t < deadline) {
            sleep(deadline - t);
            t = now();
        }
        // A frame that ran long starts a new schedule rather than racing to catch up.
        deadline = t > deadline + frameSeconds ? t + frameSeconds : deadline + frameSeconds;
    }
    double delta = t - last;
    last = t;
    return delta;
}

}  // namespace snackboard
