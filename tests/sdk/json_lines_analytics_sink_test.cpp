// Desktop analytics sink: what the game sends through the bridge lands in analytics.jsonl and in the dump trail.
#include "sdk/json_lines_analytics_sink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/fixed_wall_clock.h"
#include "engine/log.h"
#include "sdk/analytics.h"
#include "sdk/bridge_registry.h"
#include "sdk/sdk_bridges.h"
#include "sdk/sdk_java.h"
#include "sdk/tga_event.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

using Lumakit::Analytics;

// A file that cannot be opened gives an empty list, not an error. The tests read while the sink is
// still in use, so each line has to be in the file as soon as it is sent.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the analytics calls with Java unbound and a file sink in its place. Events go through the
// facade and the registry to Analytics, which hands them to the sink. The clock is moved by hand,
// so the written times are exact.
class AnalyticsSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdkJava::Bind(nullptr);  // the desktop: no Java at all
        // This count of milliseconds is 2025-12-24T15:16:45.123Z, the first time in the expected
        // lines.
        clock->Set(std::chrono::system_clock::time_point(std::chrono::milliseconds(1766589405123)));
        sink = std::make_shared<JsonLinesAnalyticsSink>(dir / JsonLinesAnalyticsSink::kFileName, clock);
        Analytics::SetSink(sink);
        RegisterSdkBridges();
    }
    void TearDown() override {
        // The sink and the registry entry are held globally and would otherwise reach into the
        // next test.
        Analytics::SetSink(nullptr);
        BridgeRegistry::Global().Unregister("Lumakit.Analytics");
    }

    // Declared first and so destroyed last: the folder outlives the sink that writes into it.
    testing::TempDir dir;
    std::shared_ptr<FixedWallClock> clock = std::make_shared<FixedWallClock>();
    std::shared_ptr<JsonLinesAnalyticsSink> sink;
};

TEST_F(AnalyticsSinkTest, EventsAndPropertiesBecomeOneJsonLineEach) {
    TGAEvent::LogCustomEvent("get_food", "foodID", 2, "way", 0);
    // Moves 45.123 seconds on by 1.5, so the remaining lines show 46.623.
    clock->Advance(std::chrono::milliseconds(1500));
    TGAEvent::TrackSetUserAddProperty("usegold_num", 25);
    TGAEvent::TrackUserUpdateProperty("in_date", std::string("2025-12-24 15:16:45"));
    TGAEvent::LogCustomEvent("guide_step");
    Analytics::SetThinkSuperProperties(SdkJson{{"channel", "desktop"}});
    // Identities and dropped calls never reach the file.
    Analytics::SetThinkLoginID("player-7");
    // An empty name and null properties are dropped before the sink, just as they are before Java.
    Analytics::SetThinkTrackEvent("", SdkJson{{"a", 1}});
    Analytics::SetThinkUser(nullptr);

    std::vector<std::string> expected = {
        R"({"time":"2025-12-24T15:16:45.123Z","operation":"SetThinkTrackEvent","name":"get_food","properties":{"foodID":2,"way":0}})",
        R"({"time":"2025-12-24T15:16:46.623Z","operation":"SetThinkUserAdd","name":"usegold_num","properties":{"usegold_num":25}})",
        R"({"time":"2025-12-24T15:16:46.623Z","operation":"SetThinkUser","name":"in_date","properties":{"in_date":"2025-12-24 15:16:45"}})",
        R"({"time":"2025-12-24T15:16:46.623Z","operation":"SetThinkTrackEvent","name":"guide_step","properties":null})",
        R"({"time":"2025-12-24T15:16:46.623Z","operation":"SetThinkSuperProperties","name":"channel","properties":{"channel":"desktop"}})",
    };
    EXPECT_EQ(Lines(dir / "analytics.jsonl"), expected);

    // A second session appends to the same file.
    auto again = std::make_shared<JsonLinesAnalyticsSink>(dir / "analytics.jsonl", clock);
    // The new sink opens a file that already holds five lines; one more event must give six, not
    // one.
    Analytics::SetSink(again);
    TGAEvent::LogCustomEvent("sale_food", "foodID", 4);
    EXPECT_EQ(Lines(dir / "analytics.jsonl").size(), expected.size() + 1);
}

TEST_F(AnalyticsSinkTest, TrailHoldsWhatWasSentSinceTheLastTake) {
    TGAEvent::LogCustomEvent("recovery_food", "foodID", 1);
    TGAEvent::TrackSetUserAddProperty("getgold_num", 3);
    // A trail entry holds operation, name and properties, without the time that the file line has.
    EXPECT_EQ(
        CompactJson(sink->TakeRecent()),
        R"([["SetThinkTrackEvent","recovery_food",{"foodID":1}],["SetThinkUserAdd","getgold_num",{"getgold_num":3}]])");
    // Taking empties the trail, so each entry is handed out once.
    EXPECT_EQ(CompactJson(sink->TakeRecent()), "[]");
    TGAEvent::LogCustomEvent("get_gold", "way1", 1);
    EXPECT_EQ(CompactJson(sink->TakeRecent()), R"([["SetThinkTrackEvent","get_gold",{"way1":1}]])");
}

TEST_F(AnalyticsSinkTest, AnUnwritableFileIsReportedOnceAndTheTrailGoesOn) {
    // The folder does not exist and the sink does not create it, so the file cannot be opened.
    auto blocked = std::make_shared<JsonLinesAnalyticsSink>(dir / "missing-folder/analytics.jsonl", clock);
    Analytics::SetSink(blocked);
    LogCapture log;
    TGAEvent::LogCustomEvent("a", "k", 1);
    TGAEvent::LogCustomEvent("b", "k", 2);
    // Capturing began after the sink was built, so the report comes with the first event. The
    // second event must not repeat it.
    EXPECT_EQ(log.Count("missing-folder/analytics.jsonl"), 1);
    EXPECT_EQ(blocked->TakeRecent().size(), 2u);
}

TEST_F(AnalyticsSinkTest, TrailKeepsTheNewestEntriesWhenNobodyTakesThem) {
    LogCapture log;
    // Five entries over the limit push out e0 to e4, which leaves e5 as the oldest.
    for (size_t i = 0; i < JsonLinesAnalyticsSink::kTrailLimit + 5; ++i) {
        Analytics::SetThinkTrackEvent("e" + std::to_string(i), nullptr);
    }
    // The loss is logged once, not for each of the five dropped entries.
    EXPECT_EQ(log.Count("analytics trail"), 1);
    SdkJson trail = sink->TakeRecent();
    ASSERT_EQ(trail.size(), JsonLinesAnalyticsSink::kTrailLimit);
    EXPECT_EQ(trail[0][1], "e5");
}

TEST_F(AnalyticsSinkTest, WithoutATrailEveryLineStillReachesTheFileAndNothingPilesUp) {
    testing::TempDir other;
    // The last argument is the trail limit; zero turns the trail off while the file is still
    // written.
    auto untrailed = std::make_shared<JsonLinesAnalyticsSink>(other / "analytics.jsonl", clock, 0);
    Analytics::SetSink(untrailed);
    LogCapture log;
    for (size_t i = 0; i < JsonLinesAnalyticsSink::kTrailLimit + 5; ++i) {
        Analytics::SetThinkTrackEvent(std::to_string(i), nullptr);
    }
    EXPECT_EQ(log.Count("analytics trail"), 0);
    EXPECT_TRUE(untrailed->TakeRecent().empty());
    EXPECT_EQ(Lines(other / "analytics.jsonl").size(), JsonLinesAnalyticsSink::kTrailLimit + 5);
    // Makes Analytics let go of the local sink before its folder goes out of scope.
    Analytics::SetSink(sink);
}

TEST(FormatUtcMillis, PadsAndHandlesTimesBeforeTheEpoch) {
    using std::chrono::milliseconds;
    using Tp = std::chrono::system_clock::time_point;
    EXPECT_EQ(FormatUtcMillis(Tp(milliseconds(0))), "1970-01-01T00:00:00.000Z");
    // One millisecond before the epoch has to round down to second -1 plus 999 milliseconds. Plain
    // integer division rounds toward zero and would give second 0 with -1 left over.
    EXPECT_EQ(FormatUtcMillis(Tp(milliseconds(-1))), "1969-12-31T23:59:59.999Z");
    // 2000 is divisible by 400 and so has a February 29; the 7 milliseconds are padded to 007.
    EXPECT_EQ(FormatUtcMillis(Tp(milliseconds(951782400007))), "2000-02-29T00:00:00.007Z");
}

}  // namespace
}  // namespace snackboard
