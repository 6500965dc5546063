// The six tables of one folder, read and parsed the way the game parses them (designer tools).
#pragma once

#include <string>
#include <string_view>

#include "config/table_parsers.h"

namespace snackboard {

struct TableSet {
    ParseResult<RequestInfo> requests;
    ParseResult<FoodInfo> foods;
    ParseResult<PlayerLevelInfo> levels;
    ParseResult<KitchenInfo> kitchens;
    ParseResult<CheckerInfo> checkers;
    ParseResult<GuestInfo> guests;
    int maxLevel = FoodInfo::initialMaxLevel;  // FoodInfo::maxLevel as a fresh run would have it

    // An unreadable file becomes that table's error, at line 0 cell 0. FoodInfo::maxLevel is
    // left as it was before the call.
    static TableSet ReadFolder(const std::string& dir);
    // The same from texts already in memory, one per file.
    static TableSet FromTexts(std::string_view requestText, std::string_view foodText, std::string_view levelText,
                              std::string_view kitchenText, std::string_view checkerText, std::string_view guestText);
};

}  // namespace snackboard
