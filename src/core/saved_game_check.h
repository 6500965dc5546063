// Checks a saved game against the tables before the board takes it: cell values in range, pieces the board can hold.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/checker_info.h"
#include "config/food_info.h"

namespace snackboard {

// What a saved cell's values must lie within: the tables the game runs on now.
struct SavedCellLimits {
    int foodTop = -1;   // last level of the food table
    int levelTop = -1;  // last player level
};

// Puts back the table's value (`table` may be null: then the nearest value in range) for every
// value of a saved cell that the tables cannot honour, with one warning each: a negative price
// would pay the player, a spawned level the food table lacks makes a piece of nothing, an unlock
// level past the level table could never be reached.
void MendSavedCell(CheckerInfo& saved, const CheckerInfo* table, const SavedCellLimits& limits, std::string_view where);

// Why a saved piece cannot go back on the board, or nothing when it can. `cells` are the board's
// cell records by index, `taken` which positions already hold a restored piece.
std::optional<std::string> WhyPieceIsSkipped(const FoodInfo& piece, bool unreadable, const std::vector<FoodInfo>& foods,
                                             const std::vector<std::shared_ptr<CheckerInfo>>& cells,
                                             const std::vector<bool>& taken);

}  // namespace snackboard
