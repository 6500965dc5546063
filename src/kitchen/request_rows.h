// Safe look-ups of the request and food tables by level, for the kitchen and the request bar.
#pragma once

#include <vector>

#include "config/food_info.h"
#include "config/request_info.h"

namespace snackboard {

// What a look-up had to put right; the caller logs each kind once.
struct RowClamp {
    bool tableEmpty = false;
    bool levelBeyondTable = false;
};

// The request row for a player level: the row at that position, the last row when the table is
// shorter, the first for a negative level, a one-request fallback for an empty table.
RequestInfo RequestRowAt(const std::vector<RequestInfo>& table, int playerLevel, RowClamp& clamp);

// A food table index kept inside the table: 0 for an empty table.
int ClampFoodIndex(const std::vector<FoodInfo>& table, int index, RowClamp& clamp);

}  // namespace snackboard
