// One board cell record: lock state, when and for how much it can be bought, what it spawns then.
#pragma once

namespace snackboard {

struct CheckerInfo {
    bool isLocked = false;
    int unlockLevel = 0;  // player level from 0; shown plus 1
    int unlockCoin = 0;
    int spawnFoodId = 0;  // level of the type-0 piece made when the cell is bought
};

}  // namespace snackboard
