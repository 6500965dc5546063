// The names of the game's data files and the saved game's size cap: each spelled once, here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "config/table_parsers.h"

namespace snackboard {

namespace files {

// The six tables, in the order the start-up asks for them (their names live with the parsers).
inline constexpr std::array<std::string_view, 6> kTables{kRequestInfoFile, kFoodInfoFile,  kPlayerLevelInfoFile,
                                                         kCheckerInfoFile, kGuestInfoFile, kKitchenInfoFile};
// The saved board, in the persistent data folder.
inline constexpr const char* kSavedGame = "saved_game";
// A full board saves to a few kilobytes; a larger file is no saved game of ours.
inline constexpr size_t kSavedGameMaxBytes = 4 * 1024 * 1024;

}  // namespace files

}  // namespace snackboard
