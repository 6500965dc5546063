// The calendar clock as a service, so dates can be pinned in tests and replays.
#pragma once

#include <chrono>

namespace snackboard {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

}  // namespace snackboard
