// Counter texts: grouped digits up to seven, the unit display past them.
#include "util/number_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace snackboard {
namespace {

// Checks the two counter formatters through tables. GroupDigits sets a comma before every third
// digit from the right and keeps the sign out of the grouping, so -999 gets none. The smallest
// 64-bit value is included because its positive counterpart does not fit the type, so simply
// negating it would overflow.
TEST(NumberText, DigitsAreGroupedInThrees) {
    struct Case {
        long long value;
        const char* want;
    };
    const Case cases[] = {
        {0, "0"},          {7, "7"},          {999, "999"},
        {1000, "1,000"},   {12345, "12,345"}, {1234567, "1,234,567"},
        {-1234, "-1,234"}, {-999, "-999"},    {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(GroupDigits(c.value), c.want) << c.value;
}

// The switch comes at 10,000,000: one coin less is still written out, while the value itself reads
// 10m. From there on four significant digits remain, so 12345678 becomes 12.35m and the last coins
// no longer show. Small negative values are grouped.
TEST(NumberText, TheCoinCounterShortensPastSevenDigits) {
    struct Case {
        int coins;
        const char* want;
    };
    const Case cases[] = {
        {500, "500"},      {1234567, "1,234,567"}, {9999999, "9,999,999"},  // the largest grouped
        {10000000, "10m"}, {12345678, "12.35m"},   {123456789, "123.5m"},  {INT_MAX, "2.147b"}, {-20000, "-20,000"},
    };
    for (const Case& c : cases) EXPECT_EQ(CoinCounterText(c.coins), c.want) << c.coins;
}

}  // namespace
}  // namespace snackboard
