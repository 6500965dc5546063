// GameLayers: the game's physics layers, added to the engine's table of names at start-up.
#pragma once

#include <string_view>

#include "engine/layer_mask.h"

namespace snackboard {

struct GameLayers {
    static constexpr std::string_view kFoodItem = "FoodItem";
    static constexpr std::string_view kChecker = "Checker";

    // Adds both names; calling again changes nothing. The scene calls it before its layout names them.
    static void Register();
    // The pieces' and the cells' layers, registering them first if nobody has.
    static LayerMask FoodItems();
    static LayerMask Checkers();
};

}  // namespace snackboard
