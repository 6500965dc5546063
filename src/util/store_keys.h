// The key-value store's keys with the value a missing key reads as: each spelled once, here.
#pragma once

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
// The language the player chose in the settings ("zh", "en"); absent: the system's, else Chinese.
inline constexpr const char* kLanguage = "language";
// The saved game's text, committed with the counters so both are of one moment; the file
// "saved_game" follows it.
inline constexpr const char* kSavedGame = "saved_game";
// The counter: the guest standing at it (its id), its requests as [[type, level, finished], ...]
// and the special guests waiting, as ids in queue order.
inline constexpr const char* kCounterGuest = "counter_guest";
inline constexpr const char* kCounterRequests = "counter_requests";
inline constexpr const char* kSpecialGuestQueue = "special_guest_queue";
// Rewards of served guests not paid yet, as [[coins, exp], ...]: each is paid once, at the end of
// its reward wait or, after a restart, at the next start.
inline constexpr const char* kOwedRewards = "owed_rewards";

}  // namespace keys

}  // namespace snackboard
