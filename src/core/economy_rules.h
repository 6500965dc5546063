// Pure rules of the economy: level and progress from experience, icons per reward, recycle value.
#pragma once

#include <cstddef>
#include <vector>

#include "config/player_level_info.h"
#include "util/bounded_amount.h"

namespace snackboard {

// The player level a cumulative experience total falls in; sums in single precision, as the
// level table was designed against. An empty table gives 0.
int PlayerLevelFromExp(const std::vector<PlayerLevelInfo>& levels, int exp);
// The fill of the experience bar within that level, 0 to 1; 1 at the last level and beyond.
float ProgressFromExp(const std::vector<PlayerLevelInfo>& levels, int exp);
// Experience gained within `level`: the total minus the widths of the levels below it.
int ExpWithinLevel(const std::vector<PlayerLevelInfo>& levels, int level, int exp);
int FlyCoinCount(int addCoin);
int FlyExpCount(int addExp);
// Icons a reward's burst shows in all, the counted flights included: three for a little, one more
// for every doubling of the amount past `unit`, at most `cap`; none for nothing.
int BurstIconCount(int amount, int unit, int cap);
// Half the piece's coins, truncated toward zero; a piece of negative worth sells for nothing.
int RecycleValueOf(int coins);

}  // namespace snackboard
