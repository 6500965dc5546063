// The real calendar clock.
#pragma once

#include "engine/wall_clock.h"

namespace snackboard {

class SystemWallClock : public WallClock {
public:
    std::chrono::system_clock::time_point Now() const override;
};

}  // namespace snackboard
