// Level, progress and reward-count rules, kept free of the scene so tables of cases can test them.
#include "core/economy_rules.h"

#include <algorithm>

namespace snackboard {

namespace {

// Widths are widened to float here so that both functions below add and compare in the same
// precision and agree on where a level starts.
float Width(const std::vector<PlayerLevelInfo>& levels, size_t k) { return static_cast<float>(levels[k].levelupExp); }

}  // namespace

// Each record holds the width of its level, not a running total. With widths 100, 200 and 300, an
// exp of 99 gives level 0, 100 to 299 gives 1, and 300 or more gives 2, the last index.
int PlayerLevelFromExp(const std::vector<PlayerLevelInfo>& levels, int exp) {
    if (levels.empty()) return 0;
    const size_t n = levels.size();
    const float e = static_cast<float>(exp);
    float sum = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        sum += Width(levels, i);
        if (e >= sum && e < sum + Width(levels, i + 1)) return static_cast<int>(i) + 1;
        if (e < sum) return 0;
    }
    return e >= sum + Width(levels, n - 1) ? static_cast<int>(n) - 1 : 0;
}

float ProgressFromExp(const std::vector<PlayerLevelInfo>& levels, int exp) {
    if (levels.empty()) return 1;
    const size_t n = levels.size();
    const float e = static_cast<float>(exp);
    float sum = 0;
    for (size_t j = 0; j + 1 < n; ++j) {
        sum += Width(levels, j);
        // Same walk as PlayerLevelFromExp: with widths 100 and 200, an exp of 150 gives (150 -
        // 100) / 200 = 0.25. A zero width makes the range empty, so this never divides by zero.
        if (e >= sum && e < sum + Width(levels, j + 1)) return (e - sum) / Width(levels, j + 1);
        if (e < sum) return e / Width(levels, j);
    }
    return 1;
}

int ExpWithinLevel(const std::vector<PlayerLevelInfo>& levels, int level, int exp) {
    long long below = 0;
    // Summed in long long so wide tables cannot overflow; a level past the table stops at its end.
    for (int k = 0; k < level && k < static_cast<int>(levels.size()); ++k) below += levels[k].levelupExp;
    // A stored level ahead of the experience would show a negative count.
    return BoundedAmount(exp - below);
}

int BurstIconCount(int amount, int unit, int cap) {
    if (amount <= 0 || unit <= 0) return 0;
    int icons = 3;
    // For amount 40 and unit 10, left runs 4, 2, 1 and the count goes from 3 to 6, unless cap
    // stops it sooner.
    for (int left = amount / unit; left > 0 && icons < cap; left /= 2) ++icons;
    return icons < cap ? icons : cap;
}

int FlyCoinCount(int addCoin) {
    if (addCoin >= 1 && addCoin <= 50) return 1;
    if (addCoin >= 51 && addCoin <= 100) return 2;
    if (addCoin >= 101 && addCoin <= 200) return 3;
    if (addCoin >= 201 && addCoin <= 300) return 4;
    return 5;
}

int FlyExpCount(int addExp) {
    if (addExp >= 1 && addExp <= 10) return 1;
    if (addExp >= 11 && addExp <= 30) return 2;
    if (addExp >= 31 && addExp <= 50) return 3;
    if (addExp >= 51 && addExp <= 100) return 4;
    return 5;
}

int RecycleValueOf(int coins) { return std::max(coins, 0) / 2; }

}  // namespace snackboard
