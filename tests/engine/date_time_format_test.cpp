// Date-time texts: round trips in local time, strict parsing, calendar-day distance, the wall clocks.
#include "engine/date_time_format.h"

#include <gtest/gtest.h>

#include "engine/fixed_wall_clock.h"
#include "engine/system_wall_clock.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;

// A bad literal fails the test with its text and yields the epoch, instead of reading an empty
// optional.
TimePoint At(const char* text) {
    auto time = ParseLocalDateTime(text);
    EXPECT_TRUE(time) << text;
    return time.value_or(TimePoint{});
}

// Comparing text with text keeps the test independent of the machine's time zone, since both
// directions use local time.
TEST(DateTimeFormat, LocalTextRoundTrips) {
    for (const char* text : {"2024-02-29 23:59:59", "1999-12-31 00:00:00", "2038-01-19 03:14:08", "2025-07-04 12:30:05",
                             "1970-01-01 00:00:00"}) {
        TimePoint time = At(text);
        EXPECT_EQ(FormatLocalDateTime(time), text);
        EXPECT_EQ(FormatGeneralDateTime(time), text);
        EXPECT_EQ(ParseGeneralDateTime(text), time);
        // The first ten characters are the date part, as in "2024-02-29".
        EXPECT_EQ(FormatLocalDate(time), std::string(text).substr(0, 10));
    }
}

TEST(DateTimeFormat, FormatDropsFractionsOfASecond) {
    // One millisecond short of the next second: rounding would give 08:00:01, so the fraction has
    // to be cut off.
    TimePoint time = At("2024-05-01 08:00:00") + 999ms;
    EXPECT_EQ(FormatLocalDateTime(time), "2024-05-01 08:00:00");
    EXPECT_EQ(ParseLocalDateTime(FormatLocalDateTime(SystemWallClock().Now())).has_value(), true);
}

TEST(DateTimeFormat, GarbageIsRejected) {
    // Covers wrong shape, wrong width, impossible dates (2023 has no 29 February, April no 31st)
    // and out-of-range times. "+024" and "-1" have the right width, so a number parser that
    // accepts signs would let them through.
    for (const char* text : {"", "garbage", "2024-01-01", "2024-01-01T00:00:00", "2024-1-01 00:00:00",
                             " 2024-01-01 00:00:00", "2024-01-01 00:00:00 ", "2024-01-01 00:00:0x",
                             "2024-13-01 00:00:00", "2024-00-10 00:00:00", "2023-02-29 00:00:00", "2024-04-31 00:00:00",
                             "2024-01-01 24:00:00", "2024-01-01 00:60:00", "2024-01-01 00:00:60", "0000-01-01 00:00:00",
                             "2024/01/01 00:00:00", "+024-01-01 00:00:00", "2024-01-01 -1:00:00"}) {
        EXPECT_FALSE(ParseLocalDateTime(text)) << '"' << text << '"';
    }
}

TEST(DateTimeFormat, DaysBetweenCountsCalendarDays) {
    struct Case {
        const char* from;
        const char* to;
        int days;
    };
    // Midnights count, not elapsed hours: two seconds across midnight make 1 day, while almost 24
    // hours within one date make 0. From 28 February to 1 March 2024 is 2, because of the leap
    // day.
    const Case cases[] = {
        {"2024-02-28 23:59:59", "2024-02-29 00:00:01", 1},  {"2024-02-28 00:00:00", "2024-02-28 23:59:59", 0},
        {"2024-02-28 12:00:00", "2024-03-01 00:00:00", 2},  {"2023-12-31 23:00:00", "2024-01-01 01:00:00", 1},
        {"2024-01-01 01:00:00", "2023-12-31 23:00:00", -1}, {"2024-01-01 00:00:00", "2025-01-01 00:00:00", 366},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalDaysBetween(At(c.from), At(c.to)), c.days) << c.from << " -> " << c.to;
}

TEST(WallClock, FixedClockMovesOnlyWhenTold) {
    FixedWallClock clock(At("2024-06-01 10:00:00"));
    EXPECT_EQ(FormatLocalDateTime(clock.Now()), "2024-06-01 10:00:00");
    // 90 seconds after 10:00:00 is 10:01:30; the clock adds exactly what it is given, without real
    // waiting.
    clock.Advance(90s);
    EXPECT_EQ(FormatLocalDateTime(clock.Now()), "2024-06-01 10:01:30");
    clock.Set(At("2030-01-02 03:04:05"));
    EXPECT_EQ(FormatLocalDateTime(clock.Now()), "2030-01-02 03:04:05");
}

}  // namespace
}  // namespace snackboard
