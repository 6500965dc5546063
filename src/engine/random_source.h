// The game's one source of randomness: seedable, and the same numbers for a seed on every platform.
#pragma once

#include <cstdint>
#include <random>

namespace snackboard {

class RandomSource {
public:
    // Seeded from the system's entropy source; use Seed() for a replayable run.
    RandomSource();
    explicit RandomSource(uint64_t seed);

    void Seed(uint64_t seed);

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1), 24 bits of resolution.
    float Value();
    // min + (max - min) * Value(): between the two, either order.
    float Range(float min, float max);
    // Raw 64 random bits.
    uint64_t Next64();

private:
    // Our own bounded-integer and float math: the standard distributions differ between libraries.
    uint64_t Below(uint64_t bound);

    std::mt19937_64 engine;
};

}  // namespace snackboard
