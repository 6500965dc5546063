// SavedInfo, the saved game: the board's pieces and cells, its exact JSON text and a forgiving reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/checker_info.h"
#include "config/food_info.h"

namespace snackboard {

struct SavedInfo {
    std::vector<FoodInfo> foodInfo;        // one per piece, row-major, with row and col set
    std::vector<CheckerInfo> checkerInfo;  // one per cell, in index order
};

// The compact JSON text of the saved game: {"foodInfo":[...],"checkerInfo":[...]}, members in
// their fixed order.
std::string SavedGameJson(const SavedInfo& saved);
// Whether the two would be written as the same text: every field the text holds is equal.
bool SameSavedText(const SavedInfo& a, const SavedInfo& b);

struct SavedGameRead {
    bool ok = false;
    SavedInfo saved;
    std::string error;  // why the text is not a saved game, when !ok
    // Cell records that were not objects (kept in place as new records); the board takes the
    // table's cell for them.
    std::vector<size_t> unreadableCells;
    // Pieces whose type, level, row or column is there but not an integer: the board skips them
    // rather than guess where they belong.
    std::vector<size_t> unreadablePieces;
};

// Reads the text back: members by name, unknown ones ignored, missing ones keep a new record's
// value. Fails only when the text is not a JSON object with arrays where the lists belong.
SavedGameRead ReadSavedGameJson(std::string_view text, std::string_view where);

}  // namespace snackboard
