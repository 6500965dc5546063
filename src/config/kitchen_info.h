// One row of the kitchen table; the purchase bar reads the first row's cool-down.
#pragma once

#include <string>

namespace snackboard {

struct KitchenInfo {
    std::string name;
    bool isLocked = false;
    int unlockLevel = 0;
    int consumeCoins = 0;
    int cdTime = 0;  // seconds between two free pieces
    int unlockFood = 0;
};

}  // namespace snackboard
