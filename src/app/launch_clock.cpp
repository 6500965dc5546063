// Launch instant on the monotonic clock.
#include "app/launch_clock.h"

#include <chrono>
#include <optional>

namespace snackboard {

namespace {

// Both functions below share this one instant; it stays empty until the first MarkLaunch.
std::optional<std::chrono::steady_clock::time_point>& Launch() {
    static std::optional<std::chrono::steady_clock::time_point> launch;
    return launch;
}

}  // namespace

void MarkLaunch() {
    if (!Launch()) Launch() = std::chrono::steady_clock::now();
}

double MillisecondsSinceLaunch() {
    // Fills the instant if nobody has yet, so the dereference below always finds a value.
    MarkLaunch();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *Launch()).count();
}

}  // namespace snackboard
