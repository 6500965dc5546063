// SkeletonKeySampler: samples one key track again and again as playback moves on, with the very
// values KeyTrack::Sample gives, keeping the segment of the last time so the next one costs no search.
#pragma once

#include <cstddef>
#include <limits>

#include "engine/skeleton_data.h"

namespace snackboard {

class SkeletonKeySampler {
public:
    SkeletonKeySampler() = default;
    // The track must outlive the sampler; a track without keys leaves x and y as they are.
    explicit SkeletonKeySampler(const KeyTrack* keyTrack) : track(keyTrack) {}

    // x and y at that time.
    void Sample(float time, float& x, float& y) {
        // Within the kept segment: not before its first key and before the key after it.
        if (!(!(time < low) && time < high) && !Seek(time)) return;
        Value(time, x, y);
    }

private:
    // Keeps the segment that holds time; false for a track without keys.
    bool Seek(float time);
    void Value(float time, float& x, float& y) const {
        if (!moving) {
            x = fromX;
            y = fromY;
            return;
        }
        // The same operations as KeyTrack::Sample, with its differences kept from the last seek.
        float alpha = (time - fromTime) / span;
        x = fromX + spanX * alpha;
        y = fromY + spanY * alpha;
    }

    const KeyTrack* track = nullptr;
    size_t next = 0;  // the first key later than the kept segment
    // The segment's times: an empty range until the first seek.
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    bool moving = false;  // linear toward the next key; otherwise it holds fromX, fromY
    float fromTime = 0, span = 1;
    float fromX = 0, fromY = 0, spanX = 0, spanY = 0;
};

}  // namespace snackboard
