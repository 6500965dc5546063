// Request and food table look-ups that stay inside the tables.
#include "kitchen/request_rows.h"

#include <algorithm>

namespace snackboard {

// Looks up table rows by level, moving a level outside the table to the nearest row and reporting
// an empty or too short table through the clamp. The flags are set but never cleared, so callers
// pass a fresh RowClamp.
RequestInfo RequestRowAt(const std::vector<RequestInfo>& table, int playerLevel, RowClamp& clamp) {
    if (table.empty()) {
        clamp.tableEmpty = true;
        RequestInfo fallback;
        fallback.reqCountLow = fallback.reqCountHigh = 1;
        return fallback;
    }
    int last = static_cast<int>(table.size()) - 1;
    if (playerLevel > last) clamp.levelBeyondTable = true;
    return table[static_cast<size_t>(std::clamp(playerLevel, 0, last))];
}

int ClampFoodIndex(const std::vector<FoodInfo>& table, int index, RowClamp& clamp) {
    if (table.empty()) {
        clamp.tableEmpty = true;
        return 0;
    }
    int last = static_cast<int>(table.size()) - 1;
    // With five rows, index 7 gives 4 and sets the flag; -1 gives 0 without it.
    if (index > last) clamp.levelBeyondTable = true;
    return std::clamp(index, 0, last);
}

}  // namespace snackboard
