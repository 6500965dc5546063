// One guest of the guest table: its template, timing, bonus and the foods it reacts to.
#pragma once

#include <string>
#include <vector>

#include "config/food_info.h"

namespace snackboard {

struct GuestInfo {
    int id = 0;
    std::string path;  // resource path of the guest's template
    int cd = 0;        // special guest: queued every cd seconds of play
    int type = 0;      // 0 general, 1 special
    int time = 0;      // special guest: leaves after this many seconds
    int addition = 0;  // coin bonus factor, 0 for none
    // Values taken from the food table; the table is read-only, so copies read the same.
    std::vector<FoodInfo> likeFood;
    std::vector<FoodInfo> hateFood;
    std::vector<FoodInfo> pepperyFood;
    std::vector<FoodInfo> icyFood;
    std::vector<FoodInfo> belchFood;
};

}  // namespace snackboard
