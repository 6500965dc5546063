// Counter texts: digits grouped in threes, and large amounts shortened with their unit.
#pragma once

#include <string>

namespace snackboard {

// "1,234,567"; "-1,234" for a negative amount.
std::string GroupDigits(long long value);

// The coin counter: grouped up to seven digits ("9,999,999"), shortened past them through
// Fun::moneyToABC ("12.35m").
std::string CoinCounterText(int coins);

}  // namespace snackboard
