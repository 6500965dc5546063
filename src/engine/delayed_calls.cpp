// Delayed calls: kept unsorted (there are few), run in due order.
#include "engine/delayed_calls.h"

#include <algorithm>

#include "engine/object.h"

namespace snackboard {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void DelayedCalls::Add(double dueTime, std::function<void()> call, const Object* owner,
                       std::string name) {
    if (!call) return;
    std::shared_ptr<bool> life = owner ? owner->LifeToken() : nullptr;
    calls.push_back({dueTime, nextOrder++, std::move(call), owner, std::move(life), std::move(name)});
}

void DelayedCalls::Cancel(const Object* owner, const std::string& name) {
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [&](const Call& c) { return c.owner == owner && c.name == name; }),
                calls.end());
}

bool DelayedCalls::Has(const Object* owner, const std::string& name) const {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void DelayedCalls::RunDue(double now) {
    auto later = [&](const Call& c) { return c.due > now + kTimeEpsilon; };
    // Most frames have nothing due; the partition below would take a scratch buffer every time.
    if (std::all_of(calls.begin(), calls.end(), later)) return;
    std::vector<Call> due;
    auto split = std::stable_partition(calls.begin(), calls.end(), later);
    std::move(split, calls.end(), std::back_inserter(due));
    calls.erase(split, calls.end());
    std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Call& call : due) {
        if (call.ownerLife && !*call.ownerLife) continue;
        call.fn();
    }
}

}  // namespace snackboard
