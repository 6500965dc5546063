// The events dump key: what the game sent to analytics between two dumps, and the same calls in analytics.jsonl.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/json_fields.h"
#include "script/script_runner.h"
#include "support/script_run_fixture.h"

namespace snackboard {
namespace {

class ScriptEventsTest : public testing::ScriptRunFixture {
protected:
    std::vector<std::string> EventsOfEachDump() const {
        std::vector<std::string> events;
        for (Json& dump : Dumps()) events.push_back(dump["events"].dump());
        return events;
    }
};

TEST_F(ScriptEventsTest, EachDumpHoldsTheCallsSinceThePreviousOne) {
    ASSERT_EQ(Run("set tutorial_show 1\nset merged_coin 500\ndump\nclick purchase\nwait 0.5\ndump\ndump\n"), 0)
        << err.str();
    std::vector<std::string> events = EventsOfEachDump();
    ASSERT_EQ(events.size(), 3u);
    // The first launch dates itself from the pinned calendar of script runs.
    EXPECT_EQ(events[0], R"([["SetThinkUser","in_date",{"in_date":"2025-01-01 12:00:00"}]])");
    EXPECT_NE(events[1].find(R"(["SetThinkUserAdd","usegold_num",)"), std::string::npos) << events[1];
    EXPECT_NE(events[1].find(R"(["SetThinkTrackEvent","get_food",{"foodID":0,"way":1}])"), std::string::npos)
        << events[1];
    EXPECT_NE(events[1].find(R"(["SetThinkTrackEvent","use_gold",{"way2":0}])"), std::string::npos) << events[1];
    EXPECT_EQ(events[2], "[]");

    // The same calls, with their times, in the data folder's analytics.jsonl.
    std::ifstream file(data / "analytics.jsonl");
    std::vector<Json> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(*ParseJson(line, "analytics.jsonl"));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0]["operation"], "SetThinkUser");
    EXPECT_EQ(lines[0]["name"], "in_date");
    for (const Json& line : lines) EXPECT_TRUE(line["time"].is_string() && !line["time"].get<std::string>().empty());
}

}  // namespace
}  // namespace snackboard
