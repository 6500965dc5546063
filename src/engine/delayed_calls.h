// One-shot calls after a delay of game time, optionally tied to an owner's life and a name.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace snackboard {

class Object;

class DelayedCalls {
public:
    void Add(double dueTime, std::function<void()> call, const Object* owner = nullptr, std::string name = {});
    void Cancel(const Object* owner, const std::string& name);
    bool Has(const Object* owner, const std::string& name) const;
    // Runs every call due at `now`, earliest first, then in the order they were added.
    void RunDue(double now) {
        // Most frames have nothing due: one comparison with the earliest time any call may have.
        if (!(earliestDue > now + kTimeEpsilon)) RunDueCalls(now);
    }
    size_t Count() const { return calls.size(); }

private:
    static constexpr double kTimeEpsilon = 1e-6;
    void RunDueCalls(double now);
    void RecomputeEarliest();

    struct Call {
        double due;
        uint64_t order;
        std::function<void()> fn;
        const Object* owner;
        std::shared_ptr<bool> ownerLife;
        std::string name;
    };
    std::vector<Call> calls;
    uint64_t nextOrder = 0;
    // At most the earliest due time among the calls (a cancelled call may leave it early); not a
    // number when a call's time is not one, which is always due.
    double earliestDue = std::numeric_limits<double>::infinity();
};

}  // namespace snackboard
