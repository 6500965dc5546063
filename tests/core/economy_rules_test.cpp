// Level, progress, reward icon counts and recycle value, as tables of boundary cases.
#include "core/economy_rules.h"

#include <gtest/gtest.h>

namespace snackboard {
namespace {

std::vector<PlayerLevelInfo> Levels(std::initializer_list<int> widths) {
    std::vector<PlayerLevelInfo> levels;
    for (int w : widths) levels.push_back({w, 0, {}});
    return levels;
}

TEST(EconomyRules, LevelAndProgressAtEachThresholdOfTheTable) {
    // Widths 10, 20, 30: S(0) = 10, S(1) = 30, S(2) = 60.
    const auto levels = Levels({10, 20, 30});
    struct Case {
        int exp;
        int level;
        float progress;
    };
    const Case cases[] = {
        {0, 0, 0.0f},           {9, 0, 0.9f},    // S(0) - 1
        {10, 1, 0.0f},          {11, 1, 0.05f},  // S(0)
        {29, 1, 19.0f / 20.0f}, {30, 2, 0.0f},   // S(1) - 1, S(1)
        {59, 2, 29.0f / 30.0f},                  // S(n - 1) - 1
        {60, 2, 1.0f},          {61, 2, 1.0f},   // S(n - 1) and beyond: last level, full bar
        {100000, 2, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerLevelFromExp(levels, c.exp), c.level) << "exp " << c.exp;
        EXPECT_FLOAT_EQ(ProgressFromExp(levels, c.exp), c.progress) << "exp " << c.exp;
    }
}

TEST(EconomyRules, ShortTablesAndTheExperienceWithinALevel) {
    EXPECT_EQ(PlayerLevelFromExp({}, 50), 0);
    EXPECT_FLOAT_EQ(ProgressFromExp({}, 50), 1.0f);
    // One row: the only level, and the loop that finds a fraction never runs.
    EXPECT_EQ(PlayerLevelFromExp(Levels({10}), 5), 0);
    EXPECT_FLOAT_EQ(ProgressFromExp(Levels({10}), 5), 1.0f);

    const auto levels = Levels({10, 20, 30});
    EXPECT_EQ(ExpWithinLevel(levels, 0, 7), 7);
    EXPECT_EQ(ExpWithinLevel(levels, 1, 10), 0);
    EXPECT_EQ(ExpWithinLevel(levels, 2, 45), 15);
    EXPECT_EQ(ExpWithinLevel(levels, 2, 5), 0) << "a stored level ahead of the experience shows no negative count";
}

TEST(EconomyRules, SinglePrecisionSumsDecideLargeTotals) {
    // 2^24 + 1 is not a float: the total rounds onto the threshold and counts as reaching it.
    const auto levels = Levels({16777217, 5});
    EXPECT_EQ(PlayerLevelFromExp(levels, 16777216), 1);
}

TEST(EconomyRules, FlyingIconCountsAtTheBandEdges) {
    const std::pair<int, int> coins[] = {{0, 5},   {1, 1},   {50, 1},  {51, 2},  {100, 2}, {101, 3},
                                         {200, 3}, {201, 4}, {300, 4}, {301, 5}, {-7, 5}};
    for (auto [amount, icons] : coins) EXPECT_EQ(FlyCoinCount(amount), icons) << amount << " coins";
    const std::pair<int, int> exps[] = {{0, 5},  {1, 1},  {10, 1},  {11, 2},  {30, 2}, {31, 3},
                                        {50, 3}, {51, 4}, {100, 4}, {101, 5}, {-1, 5}};
    for (auto [amount, icons] : exps) EXPECT_EQ(FlyExpCount(amount), icons) << amount << " experience";
}

TEST(EconomyRules, RecycleValueIsHalfTruncated) {
    const std::pair<int, int> cases[] = {{25, 12}, {24, 12}, {1, 0}, {0, 0}, {8000, 4000}};
    for (auto [coins, value] : cases) EXPECT_EQ(RecycleValueOf(coins), value) << coins;
}

}  // namespace
}  // namespace snackboard
