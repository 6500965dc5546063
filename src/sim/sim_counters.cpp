// Counting the game's own analytics: the same figures a designer reads from the live service.
#include "sim/sim_counters.h"

namespace snackboard {

namespace {

// Boils the analytics stream down to running totals: Record selects events by operation and name,
// and IntMember reads their numbers, sent as integers or as text.
int IntMember(const SdkJson& properties, const char* key, int fallback) {
    if (!properties.is_object()) return fallback;
    auto it = properties.find(key);
    if (it == properties.end()) return fallback;
    if (it->is_number_integer()) return it->get<int>();
    if (it->is_string()) {
        try {
            // Text is read up to its first non-digit, so "12" and "12x" both give 12; "x" throws
            // and gives the fallback.
            return std::stoi(it->get<std::string>());
        } catch (...) {
            return fallback;
        }
    }
    return fallback;
}

}  // namespace

void SimCounters::Record(const std::string& operation, const std::string& name, const SdkJson& properties) {
    if (operation == "SetThinkTrackEvent") {
        // The fallback is -1 because 0 is the value counted: an event without "way1" must not pass
        // for a served request.
        if (name == "get_gold" && IntMember(properties, "way1", -1) == 0) ++served;
        if (name == "get_food" && IntMember(properties, "way", -1) == 1) ++bought;
        if (name == "recovery_food") ++recycled;
    } else if (operation == "SetThinkUserAdd") {
        earned += IntMember(properties, "getgold_num", 0);
        spent += IntMember(properties, "usegold_num", 0);
    }
}

}  // namespace snackboard
