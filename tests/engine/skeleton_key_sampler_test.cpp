// The key sampler keeps a track's segment between calls; it must give the very bits of a fresh
// search at every time, whichever way time moves.
#include "engine/skeleton_key_sampler.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace snackboard {
namespace {

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(SkeletonKeySampler, GivesTheBitsOfAFreshSearchThroughRandomTracksAndTimes) {
    std::mt19937 random(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto coin = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (int round = 0; round < 200; ++round) {
        // One to seven keys; some share a time, some are stepped, some repeat the value before.
        KeyTrack track;
        float t = coin(3) == 0 ? 0.0f : uniform(0, 0.5f);
        const int count = 1 + coin(7);
        for (int k = 0; k < count; ++k) {
            AnimationKey key;
            key.time = t;
            key.x = coin(4) == 0 && k > 0 ? track.keys.back().x : uniform(-90, 90);
            key.y = coin(5) == 0 ? -0.0f : uniform(-2, 2);
            key.curve = coin(3) == 0 ? KeyCurve::Stepped : KeyCurve::Linear;
            track.keys.push_back(key);
            if (coin(5) != 0) t += uniform(0.01f, 0.4f);
        }
        const float end = track.keys.back().time;
        SkeletonKeySampler sampler(&track);
        float time = 0;
        for (int step = 0; step < 300; ++step) {
            switch (coin(10)) {
                case 0: time = 0; break;                                                  // a new play
                case 1: time = track.keys[static_cast<size_t>(coin(count))].time; break;  // right on a key
                case 2: time = uniform(-0.2f, end + 0.2f); break;                         // a jump either way
                case 3: time = coin(2) ? kInfinity : -kInfinity; break;
                case 4: time = std::numeric_limits<float>::quiet_NaN(); break;
                case 5: break;                                                                    // a paused frame
                default: time = (std::isfinite(time) ? time : 0) + uniform(0, 1.0f / 30); break;  // frames
            }
            float x = 7, y = 7, wantX = 7, wantY = 7;
            sampler.Sample(time, x, y);
            track.Sample(time, wantX, wantY);
            ASSERT_EQ(Bits(x), Bits(wantX)) << "round " << round << " step " << step << " time " << time;
            ASSERT_EQ(Bits(y), Bits(wantY)) << "round " << round << " step " << step << " time " << time;
        }
    }
}

TEST(SkeletonKeySampler, TrackWithoutKeysLeavesTheValues) {
    KeyTrack empty;
    SkeletonKeySampler sampler(&empty);
    float x = 3, y = 4;
    sampler.Sample(0.5f, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    SkeletonKeySampler none;
    none.Sample(0.5f, x, y);
    EXPECT_EQ(x, 3);
}

}  // namespace
}  // namespace snackboard
