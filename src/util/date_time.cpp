// DateTime conversions from the system clock, in universal or local wall time.
#include "util/date_time.h"

#include <ctime>

namespace snackboard {

DateTime DateTime::FromUtc(std::chrono::system_clock::time_point time) {
    auto sinceEpoch = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>>(
        time.time_since_epoch());
    return DateTime{kUnixEpochTicks + sinceEpoch.count()};
}

DateTime DateTime::FromLocal(std::chrono::system_clock::time_point time) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return DateTime{FromUtc(time).ticks + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond};
}

}  // namespace snackboard
