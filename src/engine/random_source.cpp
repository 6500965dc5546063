// Bounded integers by rejection and floats from the top 24 bits of the 64-bit twister.
#include "engine/random_source.h"

namespace snackboard {

RandomSource::RandomSource() {
    std::random_device device;
    Seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

RandomSource::RandomSource(uint64_t seed) { Seed(seed); }

void RandomSource::Seed(uint64_t seed) { engine.seed(seed); }

uint64_t RandomSource::Next64() { return engine(); }

uint64_t RandomSource::Below(uint64_t bound) {
    // Drop the lowest (2^64 mod bound) outputs so every remainder is equally likely.
    uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        uint64_t x = engine();
        if (x >= threshold) return x % bound;
    }
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

float RandomSource::Value() { return static_cast<float>(engine() >> 40) * (1.0f / 16777216.0f); }

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace snackboard
