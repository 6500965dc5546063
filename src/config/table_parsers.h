// The six table parsers: whole file text in, records or the place and reason of the failure out.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "config/checker_info.h"
#include "config/food_info.h"
#include "config/guest_info.h"
#include "config/kitchen_info.h"
#include "config/parse_result.h"
#include "config/player_level_info.h"
#include "config/request_info.h"

namespace snackboard {

inline constexpr std::string_view kRequestInfoFile = "request_info.csv";
inline constexpr std::string_view kFoodInfoFile = "food_info.csv";
inline constexpr std::string_view kPlayerLevelInfoFile = "player_level_info.csv";
inline constexpr std::string_view kCheckerInfoFile = "checker_info.csv";
inline constexpr std::string_view kGuestInfoFile = "guest_info.csv";
inline constexpr std::string_view kKitchenInfoFile = "kitchen_info.csv";
// Larger files are refused unread: the packaged tables are a few kilobytes.
inline constexpr size_t kMaxTableFileBytes = 32 * 1024 * 1024;

// The cell table must describe the whole 3 x 4 board.
inline constexpr int kCheckerCount = 12;

ParseResult<RequestInfo> ParseRequestTable(std::string_view text);
// Also sets FoodInfo::maxLevel to the record count minus 1, but only when the whole table parsed.
ParseResult<FoodInfo> ParseFoodTable(std::string_view text);
ParseResult<PlayerLevelInfo> ParseLevelTable(std::string_view text);
ParseResult<KitchenInfo> ParseKitchenTable(std::string_view text);
// Fails unless the file yields exactly kCheckerCount cells.
ParseResult<CheckerInfo> ParseCheckerTable(std::string_view text);
// The guests' food lists are filled from `foodTable`, so the food table is parsed first.
ParseResult<GuestInfo> ParseGuestTable(std::string_view text, const std::vector<FoodInfo>& foodTable);

// Whether the food-list cell `info` ("type_level" keys joined by "|") names the food's type and
// level. nullopt when a key that had to be read is malformed: a type part that is not an
// integer, or a matching type without an integer level part.
std::optional<bool> getGuestFood(const FoodInfo& item, std::string_view info);

// The one log line for a table that did not parse.
void LogParseFailure(const ParseError& error);

}  // namespace snackboard
