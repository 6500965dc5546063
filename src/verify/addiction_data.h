// addictionData: the verification state kept in the key-value store: the answer, the day's failed attempts, the last
// answer's date.
#pragma once

#include <string>

#include "engine/date_time_format.h"
#include "util/store_keys.h"

namespace snackboard {

class KeyValueStore;
class WallClock;

class addictionData {
public:
    static constexpr const char* kAdultKey = keys::kAdult.name;
    static constexpr const char* kVerifyTimeKey = keys::kVerifyTime.name;
    static constexpr const char* kVerifyDateKey = keys::kVerifyDate;

    // -1 not verified; else the last valid answer's adult value (1 adult, 0 minor).
    static int getAdult(const KeyValueStore& store);
    static void setAdult(KeyValueStore& store, int adult);
    // Failed attempts on the day of the stored date: 0, 1 or 2.
    static int getVerifyTime(const KeyValueStore& store);
    static void SetVerifyTime(KeyValueStore& store, int count);
    // The last answer's local date and time; now when none is stored. An unreadable text is logged
    // and reads as the zero time point, so the day's count resets rather than locking the player out.
    static TimePoint getVerifyDate(const KeyValueStore& store, const WallClock& clock);
    static void saveVerifyDate(KeyValueStore& store, const WallClock& clock);
};

}  // namespace snackboard
