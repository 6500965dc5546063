// One row of the request table: what guests may ask for, and the kitchen level, at one player
// level.
#pragma once

namespace snackboard {

// The most foods one request set may ask for: the bar shows that many slots side by side at a
// size that still reads, and a larger count only costs memory.
inline constexpr int kMaxRequestCount = 6;

struct RequestInfo {
    int playerLevel = 0;  // as written in the row; look-ups go by the row's position
    int reqCountLow = 0;
    int reqCountHigh = 0;
    int reqLevelLow = 0;
    int reqLevelHigh = 0;
    int reqLimit = 0;   // bound on the sum of the requested levels
    int foodLevel = 0;  // level of the food the kitchen makes
};

}  // namespace snackboard
