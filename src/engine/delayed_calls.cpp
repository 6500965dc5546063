// Delayed calls: kept unsorted (there are few), run in due order.
#include "engine/delayed_calls.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace snackboard {

namespace {
// The earlier of two due times, where a time that is not a number (always due) wins.
double Earlier(double a, double b) { return a <= b || std::isnan(a) ? a : b; }
}  // namespace

void DelayedCalls::Add(double dueTime, std::function<void()> call, const Object* owner, std::string name) {
    if (!call) return;
    std::shared_ptr<bool> life = owner ? owner->LifeToken() : nullptr;
    calls.push_back({dueTime, nextOrder++, std::move(call), owner, std::move(life), std::move(name)});
    earliestDue = Earlier(earliestDue, dueTime);
}

void DelayedCalls::RecomputeEarliest() {
    earliestDue = std::numeric_limits<double>::infinity();
    for (const Call& c : calls) earliestDue = Earlier(earliestDue, c.due);
}

void DelayedCalls::Cancel(const Object* owner, const std::string& name) {
    calls.erase(
        std::remove_if(calls.begin(), calls.end(), [&](const Call& c) { return c.owner == owner && c.name == name; }),
        calls.end());
}

bool DelayedCalls::Has(const Object* owner, const std::string& name) const {
    return std::any_of(calls.begin(), calls.end(), [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void DelayedCalls::RunDueCalls(double now) {
    auto later = [&](const Call& c) { return c.due > now + kTimeEpsilon; };
    // The partition below would take a scratch buffer every time.
    if (std::all_of(calls.begin(), calls.end(), later)) {
        RecomputeEarliest();  // only a cancelled call was early
        return;
    }
    std::vector<Call> due;
    auto split = std::stable_partition(calls.begin(), calls.end(), later);
    std::move(split, calls.end(), std::back_inserter(due));
    calls.erase(split, calls.end());
    RecomputeEarliest();  // before the calls, which may add more
    std::stable_sort(due.begin(), due.end(),
                     [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Call& call : due) {
        if (call.ownerLife && !*call.ownerLife) continue;
        call.fn();
    }
}

}  // namespace snackboard
