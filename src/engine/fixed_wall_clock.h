// A calendar clock that stands still until told otherwise; for tests and replays.
#pragma once

#include "engine/wall_clock.h"

namespace snackboard {

class FixedWallClock : public WallClock {
public:
    FixedWallClock() = default;
    explicit FixedWallClock(std::chrono::system_clock::time_point start) : now(start) {}

    std::chrono::system_clock::time_point Now() const override { return now; }
    void Set(std::chrono::system_clock::time_point time) { now = time; }
    void Advance(std::chrono::system_clock::duration step) { now += step; }

private:
    std::chrono::system_clock::time_point now{};
};

}  // namespace snackboard
