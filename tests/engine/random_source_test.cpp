// RandomSource: reproducible sequences for a seed, bounds of every range form.
#include "engine/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace snackboard {
namespace {

TEST(RandomSource, EngineMatchesTheStandardTwister) {
    // The C++ standard fixes the 10000th output of mt19937_64 with its default seed.
    RandomSource random(5489);
    // Discards 9999 outputs, so that the next one is the 10000th.
    for (int i = 0; i < 9999; ++i) random.Next64();
    EXPECT_EQ(random.Next64(), 9981545732273789042ull);
}

TEST(RandomSource, SameSeedSameNumbersOnEveryPlatform) {
    RandomSource random(42);
    std::vector<int> ints;
    // Integers and floats draw from one stream, so the pinned floats hold only after exactly these
    // eight integer draws.
    for (int i = 0; i < 8; ++i) ints.push_back(random.Range(0, 100));
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) floats.push_back(random.Value());

    // Pinned outputs: a change here means saved replays and tuned seeds no longer reproduce.
    EXPECT_EQ(ints, (std::vector<int>{6, 24, 50, 62, 81, 28, 36, 44}));
    EXPECT_EQ(floats, (std::vector<float>{0.273874044f, 0.390270829f, 0.0123827457f}));

    // Seeding again must restart the stream from its beginning, with nothing left over from the
    // earlier draws.
    random.Seed(42);
    EXPECT_EQ(random.Range(0, 100), ints[0]);
}

TEST(RandomSource, IntRangesStayInBounds) {
    struct Case {
        int min, max;
    };
    // The upper bound is excluded. The widest pair spans 4294967295 values, more than an int can
    // hold, so the range arithmetic must not overflow.
    const Case cases[] = {{0, 1}, {0, 3}, {-5, 5}, {7, 8}, {-2147483647 - 1, 2147483647}, {0, 2147483647}, {-3, -1}};
    RandomSource random(7);
    for (const Case& c : cases) {
        bool sawMin = false;
        for (int i = 0; i < 2000; ++i) {
            int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
            sawMin = sawMin || v == c.min;
        }
        // Only spans of up to ten values must hit their minimum: 2000 draws make a miss there next
        // to impossible, but prove nothing for the huge ranges. The widening keeps the subtraction
        // from overflowing.
        if (static_cast<long long>(c.max) - c.min <= 10) {
            EXPECT_TRUE(sawMin) << c.min << ".." << c.max;
        }
    }
}

TEST(RandomSource, EmptyIntRangeGivesMin) {
    RandomSource random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomSource, SmallRangeIsEven) {
    RandomSource random(3);
    int counts[3] = {};
    for (int i = 0; i < 30000; ++i) ++counts[random.Range(0, 3)];
    // One standard deviation is about 82 here, so 400 allows nearly five, and the fixed seed makes
    // the outcome repeatable.
    for (int count : counts) EXPECT_NEAR(count, 10000, 400);
}

TEST(RandomSource, FloatRangesStayInBounds) {
    RandomSource random(9);
    for (int i = 0; i < 5000; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        float r = random.Range(0.2f, 0.8f);
        ASSERT_GE(r, 0.2f);
        // Unlike Value(), a float range may return its upper bound, and the bounds may come in
        // either order.
        ASSERT_LE(r, 0.8f);
        float swapped = random.Range(0.8f, 0.2f);
        ASSERT_GE(swapped, 0.2f);
        ASSERT_LE(swapped, 0.8f);
    }
    EXPECT_EQ(random.Range(0.5f, 0.5f), 0.5f);
}

}  // namespace
}  // namespace snackboard
