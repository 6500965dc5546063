// The words the play feedback shows (refusal bubbles, the level-up banner), kept together so a
// translation table can take them over in one place.
#pragma once

namespace snackboard::feel_text {

inline constexpr const char* kBoardFull = "满了";
inline constexpr const char* kGuestChewing = "在吃呢";
inline constexpr const char* kLevelUp = "升级啦！";
inline constexpr const char* kNewGuest = "新客人";
inline constexpr const char* kCellForSale = "格子可解锁";

}  // namespace snackboard::feel_text
