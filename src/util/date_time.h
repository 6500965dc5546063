// DateTime: a calendar moment as 100 ns ticks from 0001-01-01 00:00, the zero date-time.
#pragma once

#include <chrono>
#include <cstdint>

namespace snackboard {

// Wider than the system clock's range, so the zero date-time and far dates stay representable.
struct DateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    // Ticks from the zero date-time to 1970-01-01 00:00.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    int64_t ticks = 0;

    constexpr bool operator==(const DateTime&) const = default;
    constexpr auto operator<=>(const DateTime&) const = default;

    // Calendar fields as written on the clock face (local when the value came from FromLocal).
    static DateTime FromUtc(std::chrono::system_clock::time_point time);
    static DateTime FromLocal(std::chrono::system_clock::time_point time);
    // Whole seconds since the zero date-time, rounded down.
    constexpr int64_t Seconds() const {
        return ticks >= 0 ? ticks / kTicksPerSecond : -((-ticks + kTicksPerSecond - 1) / kTicksPerSecond);
    }
};

}  // namespace snackboard
