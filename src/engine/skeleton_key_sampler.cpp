// Finding a key track's segment for a time, starting from the one kept.
#include "engine/skeleton_key_sampler.h"

namespace snackboard {

bool SkeletonKeySampler::Seek(float time) {
    if (!track || track->keys.empty()) return false;
    const std::vector<AnimationKey>& keys = track->keys;
    const size_t n = keys.size();
    // Playback moves forward, so the answer is mostly the key after the kept one; a candidate is
    // the search's answer exactly when the key before it is not later than time and it is later.
    auto fits = [&](size_t k) { return (k == n || time < keys[k].time) && (k == 0 || !(time < keys[k - 1].time)); };
    if (next < n && fits(next + 1)) {
        ++next;
    } else if (!(next <= n && fits(next))) {
        next = track->Next(time);
    }
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    low = next == 0 ? -kInfinity : keys[next - 1].time;
    high = next == n ? kInfinity : keys[next].time;
    if (next == 0) {
        moving = false;
        fromX = keys.front().x;
        fromY = keys.front().y;
    } else {
        const AnimationKey& from = keys[next - 1];
        moving = next < n && from.curve != KeyCurve::Stepped;
        fromX = from.x;
        fromY = from.y;
        if (moving) {
            const AnimationKey& to = keys[next];
            fromTime = from.time;
            span = to.time - from.time;
            spanX = to.x - from.x;
            spanY = to.y - from.y;
        }
    }
    // Infinite ends never hold a time that fits them (an infinite or NaN time seeks every time).
    if (!(!(time < low) && time < high)) low = kInfinity, high = -kInfinity;
    return true;
}

}  // namespace snackboard
