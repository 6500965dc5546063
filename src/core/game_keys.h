// The game's stored keys with their defaults, and the names of its data files: each spelled once, here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "config/table_parsers.h"

namespace snackboard {

// A key of the key-value store that holds an int, with the value a missing key reads as.
struct IntKey {
    const char* name;
    int defaultValue;
};

namespace keys {

inline constexpr IntKey kCoin{"merged_coin", 500};
inline constexpr IntKey kExp{"merged_exp", 0};
inline constexpr IntKey kPlayerLevel{"merged_player_level", 0};
inline constexpr IntKey kLevelNum{"level_num", 0};
inline constexpr IntKey kMaxFoodNum{"maxfood_num", 0};
inline constexpr IntKey kTutorialShow{"tutorial_show", 0};
inline constexpr IntKey kSoundOn{"is_sound_on", 1};
inline constexpr IntKey kMusicOn{"is_music_on", 1};
inline constexpr IntKey kAdult{"Adult", -1};
inline constexpr IntKey kVerifyTime{"verifyTime", 0};
// String keys: absent until first written.
inline constexpr const char* kFirstEnter = "FirstEnter";
inline constexpr const char* kVerifyDate = "verifyDate";

}  // namespace keys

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
