// The saved game's values against the tables: mended cells, and the reasons a piece stays off the board.
#include "core/saved_game_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/log.h"

namespace snackboard {

namespace {

constexpr int kRows = 3;
constexpr int kColumns = 4;

// The saved value when it lies in [low, high]; else the table's when that does; else the nearest bound.
void Mend(int& value, std::optional<int> tableValue, int low, int high, std::string_view where, const char* name) {
    if (value >= low && value <= high) return;
    int mended = tableValue && *tableValue >= low && *tableValue <= high ? *tableValue : std::clamp(value, low, high);
    Log::Warning("{}: {} {} is outside {}..{}; the cell table's {} is taken", where, name, value, low, high, mended);
    value = mended;
}

}  // namespace

void MendSavedCell(CheckerInfo& saved, const CheckerInfo* table, const SavedCellLimits& limits,
                   std::string_view where) {
    auto tableValue = [table](int CheckerInfo::*field) {
        return table ? std::optional<int>(table->*field) : std::nullopt;
    };
    Mend(saved.unlockCoin, tableValue(&CheckerInfo::unlockCoin), 0, std::numeric_limits<int>::max(), where,
         "unlockCoin");
    if (limits.foodTop >= 0) {
        Mend(saved.spawnFoodId, tableValue(&CheckerInfo::spawnFoodId), 0, limits.foodTop, where, "spawnFoodId");
    }
    if (limits.levelTop >= 0) {
        Mend(saved.unlockLevel, tableValue(&CheckerInfo::unlockLevel), 0, limits.levelTop, where, "unlockLevel");
    }
}

std::optional<std::string> WhyPieceIsSkipped(const FoodInfo& f, bool unreadable, const std::vector<FoodInfo>& foods,
                                             const std::vector<std::shared_ptr<CheckerInfo>>& cells,
                                             const std::vector<bool>& taken) {
    if (unreadable) return std::string("its type, level, row or column is not an integer");
    if (f.row < 0 || f.row >= kRows || f.col < 0 || f.col >= kColumns) {
        return fmt::format("row {} column {} is off the board", f.row, f.col);
    }
    bool known = std::any_of(foods.begin(), foods.end(),
                             [&](const FoodInfo& food) { return food.type == f.type && food.level == f.level; });
    if (!known) return fmt::format("type {} level {} is not in the food table", f.type, f.level);
    const size_t index = static_cast<size_t>(f.row) * kColumns + static_cast<size_t>(f.col);
    // A piece under a lock could never be moved, and buying the cell would put a second one there.
    if (index < cells.size() && cells[index] && cells[index]->isLocked) {
        return fmt::format("cell {}_{} is locked", f.row, f.col);
    }
    if (index < taken.size() && taken[index]) return fmt::format("a second piece on {}_{}", f.row, f.col);
    return std::nullopt;
}

}  // namespace snackboard
