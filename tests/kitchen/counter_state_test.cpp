// The stored counter's texts: what is written reads back, and anything else is refused with a reason.
#include "kitchen/counter_state.h"

#include <gtest/gtest.h>

#include <string>

namespace snackboard {
namespace {

// Writes the three stored lists (requests, guest ids and owed rewards) as text and parses them
// back, then gives each parser malformed texts that it has to refuse.
TEST(CounterState, TextsReadBackAsWritten) {
    const std::vector<StoredRequest> requests = {{0, 2, true}, {0, 7, false}, {3, 0, false}};
    std::string error;
    EXPECT_EQ(RequestsText(requests), "[[0,2,1],[0,7,0],[3,0,0]]");
    EXPECT_EQ(ParseRequests(RequestsText(requests), error), requests);
    EXPECT_EQ(ParseRequests("[]", error), std::vector<StoredRequest>{});
    EXPECT_EQ(ParseGuestIds(GuestIdsText({101, 101, 7}), error), (std::vector<int>{101, 101, 7}));
    // 2147483647 is the largest 32-bit int, so the upper end of the range has to survive both
    // directions.
    const std::vector<OwedReward> owed = {{120, 30}, {0, 2147483647}};
    EXPECT_EQ(ParseRewards(RewardsText(owed), error), owed);
}

TEST(CounterState, OtherTextsAreRefusedWithAReason) {
    // The texts break different rules: three numbers in a row, a last number of 0 or 1, whole
    // numbers only, closed brackets. 4294967296 is 2^32, which would turn into 0 if it were cut to
    // 32 bits.
    const char* requests[] = {
        "", "{}", "[[0,2]]", "[[0,2,2]]", "[[0,\"2\",0]]", "[[0,2,0.5]]", "[[0,4294967296,0]]", "[1,2,3]", "[[0,2,1]"};
    for (const char* text : requests) {
        std::string error;
        EXPECT_FALSE(ParseRequests(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    const char* ids[] = {"[1,\"x\"]", "[[1]]", "7", "[1.5]"};
    for (const char* text : ids) {
        std::string error;
        EXPECT_FALSE(ParseGuestIds(text, error)) << text;
    }
    const char* rewards[] = {"[[1]]", "[[1,2,3]]", "[1,2]", "[[1,null]]"};
    for (const char* text : rewards) {
        std::string error;
        EXPECT_FALSE(ParseRewards(text, error)) << text;
    }
}

}  // namespace
}  // namespace snackboard
