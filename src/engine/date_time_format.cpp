// Local date-time conversions through localtime_r and mktime, with strict parsing.
#include "engine/date_time_format.h"

#include <fmt/format.h>

#include <ctime>

namespace snackboard {
namespace {

std::tm LocalFields(TimePoint time) {
    // Floor rounds towards the past even before 1970: half a second before the epoch becomes -1,
    // where truncation would give 0.
    auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm fields{};
    if (localtime_r(&t, &fields) == nullptr) fields = std::tm{};
    return fields;
}

// Fixed-width digits at text[pos, pos+count); -1 if any is not a digit.
int Digits(std::string_view text, size_t pos, size_t count) {
    // Does no bounds check; the caller has to make sure that pos + count lies within the text.
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be in 1..12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down: -1 gives
    // -400 / 400 = -1.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 0 and 1 January gives 306.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01, era is 4 and doe 135080, so 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

}  // namespace

std::string FormatLocalDateTime(TimePoint time) {
    std::tm f = LocalFields(time);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour,
                       f.tm_min, f.tm_sec);
}

std::optional<TimePoint> ParseLocalDateTime(std::string_view text) {
    // The length test comes first, so the separators and all the Digits calls below stay inside
    // the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int year = Digits(text, 0, 4);
    int month = Digits(text, 5, 2);
    int day = Digits(text, 8, 2);
    int hour = Digits(text, 11, 2);
    int minute = Digits(text, 14, 2);
    int second = Digits(text, 17, 2);
    // The lower bounds also catch the -1 that Digits returns for a non-digit. Year 0000 and a leap
    // second of 60 are refused.
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    // Has to follow the month check, and is needed because mktime would quietly turn 30 February
    // into a date in March.
    if (day > DaysInMonth(year, month)) return std::nullopt;

    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    fields.tm_isdst = -1;
    fields.tm_wday = -1;  // mktime sets it on success; -1 is also a valid time_t, so it tells the cases apart
    std::time_t t = std::mktime(&fields);
    if (t == static_cast<std::time_t>(-1) && fields.tm_wday == -1) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

std::string FormatGeneralDateTime(TimePoint time) { return FormatLocalDateTime(time); }

std::optional<TimePoint> ParseGeneralDateTime(std::string_view text) { return ParseLocalDateTime(text); }

std::string FormatLocalDate(TimePoint time) {
    std::tm f = LocalFields(time);
    return fmt::format("{:04}-{:02}-{:02}", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday);
}

int LocalDaysBetween(TimePoint from, TimePoint to) {
    std::tm a = LocalFields(from);
    std::tm b = LocalFields(to);
    // Subtracts day numbers rather than dividing elapsed time by 24 hours, since a local day can
    // last 23 or 25 hours when the clocks change.
    int64_t days = DaysFromCivil(b.tm_year + 1900, b.tm_mon + 1, b.tm_mday) -
                   DaysFromCivil(a.tm_year + 1900, a.tm_mon + 1, a.tm_mday);
    return static_cast<int>(days);
}

}  // namespace snackboard
