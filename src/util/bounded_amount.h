// BoundedAmount: coins, experience and prices cut to what an int holds, never below 0.
#pragma once

#include <cstdint>
#include <limits>

namespace snackboard {

// Coins, experience and prices never go below 0 or past what an int holds: every sum is done in
// 64 bits and cut to this range, so a wild table or store shows a full purse, never a wrapped one.
inline constexpr int kMaxAmount = std::numeric_limits<int>::max();
int BoundedAmount(int64_t amount);

}  // namespace snackboard
