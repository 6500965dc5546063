// Writing and reading back the stored counter, and checking it against the tables.
#include "kitchen/counter_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/key_value_store.h"
#include "util/store_keys.h"

namespace snackboard {

namespace {

using nlohmann::json;

std::optional<json> ParseArray(std::string_view text, std::string& error) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next check reports like valid JSON that is no array.
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_array()) {
        error = "not a JSON array";
        return std::nullopt;
    }
    return value;
}

bool AsInt(const json& value, int& out) {
    // Refuses 1.0, true and "1" alike; only a number written as an integer passes.
    if (!value.is_number_integer()) return false;
    const auto wide = value.get<long long>();
    // The range is checked before narrowing, so 3000000000 is refused instead of turning into a
    // different int.
    if (wide < INT_MIN || wide > INT_MAX) return false;
    out = static_cast<int>(wide);
    return true;
}

}  // namespace

std::string RequestsText(const std::vector<StoredRequest>& requests) {
    std::string text = "[";
    for (const StoredRequest& r : requests) {
        // A length above 1 means that something already follows the opening bracket, so a comma is
        // due. Requests {0, 3, true} and {1, 2, false} give [[0,3,1],[1,2,0]], the shape
        // ParseRequests expects.
        text += fmt::format("{}[{},{},{}]", text.size() > 1 ? "," : "", r.type, r.level, r.finished ? 1 : 0);
    }
    return text + "]";
}

// An empty list gives "[]", which ParseGuestIds reads back as an empty list and not as an error.
std::string GuestIdsText(const std::vector<int>& ids) { return fmt::format("[{}]", fmt::join(ids, ",")); }

std::string RewardsText(const std::vector<OwedReward>& rewards) {
    std::string text = "[";
    for (const auto& [coin, exp] : rewards) text += fmt::format("{}[{},{}]", text.size() > 1 ? "," : "", coin, exp);
    return text + "]";
}

std::optional<std::vector<StoredRequest>> ParseRequests(std::string_view text, std::string& error) {
    auto array = ParseArray(text, error);
    // ParseArray has already set the error here, so it is passed on unchanged.
    if (!array) return std::nullopt;
    std::vector<StoredRequest> requests;
    for (const json& item : *array) {
        StoredRequest r;
        int finished = 0;
        // The order of the tests matters: the array and size checks must come before item[0] to
        // item[2] are read, since indexing a const JSON array past its end is undefined.
        if (!item.is_array() || item.size() != 3 || !AsInt(item[0], r.type) || !AsInt(item[1], r.level) ||
            !AsInt(item[2], finished) || (finished != 0 && finished != 1)) {
            // Entries are added only once they pass, so the size of the list is the zero-based
            // position of the bad one. A single bad entry rejects the whole text, and no partial
            // list is returned.
            error = fmt::format("request {} is not [type, level, 0 or 1]", requests.size());
            return std::nullopt;
        }
        r.finished = finished == 1;
        requests.push_back(r);
    }
    return requests;
}

std::optional<std::vector<int>> ParseGuestIds(std::string_view text, std::string& error) {
    auto array = ParseArray(text, error);
    if (!array) return std::nullopt;
    std::vector<int> ids;
    for (const json& item : *array) {
        int id = 0;
        if (!AsInt(item, id)) {
            error = fmt::format("entry {} is not a guest id", ids.size());
            return std::nullopt;
        }
        ids.push_back(id);
    }
    return ids;
}

std::optional<std::vector<OwedReward>> ParseRewards(std::string_view text, std::string& error) {
    auto array = ParseArray(text, error);
    if (!array) return std::nullopt;
    std::vector<OwedReward> rewards;
    for (const json& item : *array) {
        OwedReward r;
        // The sign tests come last because AsInt fills in r.first and r.second during the earlier
        // ones.
        if (!item.is_array() || item.size() != 2 || !AsInt(item[0], r.first) || !AsInt(item[1], r.second) ||
            r.first < 0 || r.second < 0) {
            error = fmt::format("reward {} is not [coins, exp] of amounts from 0", rewards.size());
            return std::nullopt;
        }
        rewards.push_back(r);
    }
    return rewards;
}

std::optional<CounterState> ReadCounterState(const KeyValueStore& store, const std::vector<GuestInfo>& guests,
                                             const std::vector<FoodInfo>& foods, std::string& problem) {
    // Cleared first, so that an empty result with an empty problem means that nothing is stored,
    // whatever text the caller passed in.
    problem.clear();
    // One of the three keys is enough to go on. A key that is absent leaves its field at the
    // default: no guest, no requests or an empty queue.
    const bool any = store.HasKey(keys::kCounterGuest) || store.HasKey(keys::kCounterRequests) ||
                     store.HasKey(keys::kSpecialGuestQueue);
    if (!any) return std::nullopt;
    auto knownGuest = [&](int id) {
        return std::any_of(guests.begin(), guests.end(), [&](const GuestInfo& g) { return g.id == id; });
    };
    CounterState state;
    if (store.HasKey(keys::kCounterGuest)) {
        // The fallback has to pass the same table check as a stored id, so it is not accepted as a
        // guest unless the table has it.
        const int id = store.GetInt(keys::kCounterGuest, INT_MIN);
        if (!knownGuest(id)) {
            problem = fmt::format("guest {} is not in the guest table", id);
            return std::nullopt;
        }
        state.guestId = id;
    }
    std::string error;
    if (store.HasKey(keys::kCounterRequests)) {
        auto requests = ParseRequests(store.GetString(keys::kCounterRequests), error);
        if (!requests) {
            problem = fmt::format("\"{}\": {}", keys::kCounterRequests, error);
            return std::nullopt;
        }
        for (const StoredRequest& r : *requests) {
            // Type and level must match within the same row; a type from one food and a level from
            // another do not make a known food.
            const bool inTable = std::any_of(foods.begin(), foods.end(),
                                             [&](const FoodInfo& f) { return f.type == r.type && f.level == r.level; });
            if (!inTable) {
                problem = fmt::format("a request for food {}_{}, which the food table lacks", r.type, r.level);
                return std::nullopt;
            }
        }
        state.requests = std::move(*requests);
    }
    if (store.HasKey(keys::kSpecialGuestQueue)) {
        auto queue = ParseGuestIds(store.GetString(keys::kSpecialGuestQueue), error);
        if (!queue) {
            problem = fmt::format("\"{}\": {}", keys::kSpecialGuestQueue, error);
            return std::nullopt;
        }
        for (int id : *queue) {
            // Only membership is checked, so an id may stand in the queue several times. The
            // stored order is kept, as it decides who comes first.
            if (!knownGuest(id)) {
                problem = fmt::format("queued guest {} is not in the guest table", id);
                return std::nullopt;
            }
        }
        state.queue = std::move(*queue);
    }
    return state;
}

}  // namespace snackboard
