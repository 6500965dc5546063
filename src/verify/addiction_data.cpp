// Verification state accessors over the key-value store, dates in the device's general date-time text.
#include "verify/addiction_data.h"

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/wall_clock.h"

namespace snackboard {

// Keeps the verification state in three store keys and holds no copy, so a read sees what the
// store has now. The setters only write values into the store; the caller decides when to call
// Save, as CertifictionPanel::Finish does.
int addictionData::getAdult(const KeyValueStore& store) { return store.GetInt(kAdultKey, -1); }

void addictionData::setAdult(KeyValueStore& store, int adult) { store.SetInt(kAdultKey, adult); }

int addictionData::getVerifyTime(const KeyValueStore& store) { return store.GetInt(kVerifyTimeKey, 0); }

void addictionData::SetVerifyTime(KeyValueStore& store, int count) { store.SetInt(kVerifyTimeKey, count); }

TimePoint addictionData::getVerifyDate(const KeyValueStore& store, const WallClock& clock) {
    // With no stored date the panel compares now with now, finds no day passed and leaves the
    // attempt count alone.
    if (!store.HasKey(kVerifyDateKey)) return clock.Now();
    std::string text = store.GetString(kVerifyDateKey);
    if (std::optional<TimePoint> date = ParseGeneralDateTime(text)) return *date;
    Log::Warning("verification: stored \"{}\" is not a date-time (\"{}\"); counting today as a new day", kVerifyDateKey,
                 text);
    return TimePoint{};
}

void addictionData::saveVerifyDate(KeyValueStore& store, const WallClock& clock) {
    store.SetString(kVerifyDateKey, FormatGeneralDateTime(clock.Now()));
}

}  // namespace snackboard
