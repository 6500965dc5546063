// The real calendar clock.
#include "engine/system_wall_clock.h"

namespace snackboard {

std::chrono::system_clock::time_point SystemWallClock::Now() const { return std::chrono::system_clock::now(); }

}  // namespace snackboard
