// CounterState: the guest at the counter, its requests and the special-guest queue as the store keeps them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/food_info.h"
#include "config/guest_info.h"

namespace snackboard {

class KeyValueStore;

struct StoredRequest {
    int type = 0;
    int level = 0;
    bool finished = false;
    bool operator==(const StoredRequest& o) const {
        return type == o.type && level == o.level && finished == o.finished;
    }
};

struct CounterState {
    std::optional<int> guestId;  // none while the guest leaves or no guest can come
    std::vector<StoredRequest> requests;
    std::vector<int> queue;  // special guests waiting, first in first out
};

// A served guest's pay: (coins after its bonus, experience).
using OwedReward = std::pair<int, int>;

// The stored texts: compact JSON arrays.
std::string RequestsText(const std::vector<StoredRequest>& requests);
std::string GuestIdsText(const std::vector<int>& ids);
std::string RewardsText(const std::vector<OwedReward>& rewards);
// Each gives nothing, with `error` set, for a text of another shape.
std::optional<std::vector<StoredRequest>> ParseRequests(std::string_view text, std::string& error);
std::optional<std::vector<int>> ParseGuestIds(std::string_view text, std::string& error);
std::optional<std::vector<OwedReward>> ParseRewards(std::string_view text, std::string& error);

// The stored counter, checked against the tables as they are now. Nothing without a problem when
// none is stored; nothing with `problem` set when what is stored is unreadable or no longer fits
// (a guest or a food the tables lack).
std::optional<CounterState> ReadCounterState(const KeyValueStore& store, const std::vector<GuestInfo>& guests,
                                             const std::vector<FoodInfo>& foods, std::string& problem);

}  // namespace snackboard
