// One row of the player level table: the experience to the next level and the guests it unlocks.
#pragma once

#include <vector>

namespace snackboard {

struct PlayerLevelInfo {
    int levelupExp = 0;
    int unlockKitchenID = 0;          // stored only
    std::vector<int> unlockClientID;  // guest ids, no duplicates
};

}  // namespace snackboard
