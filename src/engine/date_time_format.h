// Local date-time texts: "yyyy-MM-dd HH:mm:ss" out and back, the local date, and calendar-day distance.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace snackboard {

using TimePoint = std::chrono::system_clock::time_point;

// "yyyy-MM-dd HH:mm:ss" in local time; fractions of a second are dropped.
std::string FormatLocalDateTime(TimePoint time);

// Reads exactly "yyyy-MM-dd HH:mm:ss" as local time. Anything else (other separators, missing
// zero padding, a 30 February, an hour 24, trailing text) gives nullopt.
std::optional<TimePoint> ParseLocalDateTime(std::string_view text);

// The device's general date-time text for stored dates. We pin it to the same pattern so
// what one run writes the next run reads back, whatever the locale.
std::string FormatGeneralDateTime(TimePoint time);
std::optional<TimePoint> ParseGeneralDateTime(std::string_view text);

// "yyyy-MM-dd" in local time.
std::string FormatLocalDate(TimePoint time);

// Calendar days from the local date of `from` to the local date of `to` (negative when `to` is earlier),
// whatever the hours: 23:59 to 00:01 the next day is one day.
int LocalDaysBetween(TimePoint from, TimePoint to);

}  // namespace snackboard
