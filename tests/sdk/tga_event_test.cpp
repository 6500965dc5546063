// Event facade: late binding by name, exact payloads, silence without a bridge.
#include "sdk/tga_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/bridge_registry.h"

namespace snackboard {
namespace {

// Stands a recording bridge in the global registry under the name TGAEvent looks up. The fixture's
// handlers append the operation and its dumped arguments to a list, so a test calls the facade and
// then compares that list with the calls it expects. Because the lookup happens on each call, the
// second test can swap or remove the bridge between events and see which ones get through.
struct Sent {
    std::string operation;
    std::string args;  // the arguments as compact JSON
};

class TGAEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        BridgeClass bridge;
        for (const char* op :
             {"SetThinkTrackEvent", "SetThinkUserAdd", "SetThinkUserOnce", "SetThinkUser", "LogAdjustEvent"}) {
            bridge.Define(op, [this, op](const BridgeArgs& args) {
                // A call's arguments become one array, so an event without parameters still shows
                // a null in second place.
                sent.push_back({op, nlohmann::ordered_json(args).dump()});
            });
        }
        BridgeRegistry::Global().Register(TGAEvent::kBridgeClass, bridge);
    }
    // The handlers hold this fixture's address while the registry is global, so they must be gone
    // before the fixture is destroyed.
    void TearDown() override { BridgeRegistry::Global().Unregister(TGAEvent::kBridgeClass); }
    std::vector<Sent> sent;
};

TEST_F(TGAEventTest, EveryOperationSendsItsDictionaryInArgumentOrder) {
    TGAEvent::LogCustomEvent("guide_step");
    TGAEvent::LogCustomEvent("recovery_food", "foodID", 3);
    TGAEvent::LogCustomEvent("get_food", "foodID", 2, "way", 0);
    TGAEvent::LogCustomEvent("unlock_room", "roomID", std::string("1_2"));
    TGAEvent::TrackSetUserAddProperty("usegold_num", 25);
    TGAEvent::TrackSetUserOnceProperty("first", 1);
    TGAEvent::TrackUserUpdateProperty("in_date", std::string("2026-12-23 10:00:00"));
    TGAEvent::LogAdjustEvent("abc123");

    std::vector<std::pair<std::string, std::string>> expected = {
        {"SetThinkTrackEvent", R"(["guide_step",null])"},
        {"SetThinkTrackEvent", R"(["recovery_food",{"foodID":3}])"},
        {"SetThinkTrackEvent", R"(["get_food",{"foodID":2,"way":0}])"},
        {"SetThinkTrackEvent", R"(["unlock_room",{"roomID":"1_2"}])"},
        {"SetThinkUserAdd", R"([{"usegold_num":25}])"},
        {"SetThinkUserOnce", R"([{"first":1}])"},
        {"SetThinkUser", R"([{"in_date":"2026-12-23 10:00:00"}])"},
        {"LogAdjustEvent", R"(["abc123"])"},
    };
    // Stops here on a wrong count, since the loop indexes sent by the expected size.
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sent[i].operation, expected[i].first) << i;
        EXPECT_EQ(sent[i].args, expected[i].second) << i;
    }
}

TEST_F(TGAEventTest, ResolvedAtEveryCallSoAMissingBridgeOrOperationDropsTheEvent) {
    BridgeRegistry::Global().Unregister(TGAEvent::kBridgeClass);
    TGAEvent::LogCustomEvent("get_gold", "way1", 0);
    TGAEvent::TrackSetUserAddProperty("getgold_num", 5);
    EXPECT_TRUE(sent.empty());

    BridgeClass partial;  // a bridge without the user operations
    // With no user operation defined, the first call below is dropped, and the one after it must
    // still arrive: one entry, not two or none.
    partial.Define("SetThinkTrackEvent", [this](const BridgeArgs&) { sent.push_back({"track", ""}); });
    BridgeRegistry::Global().Register(TGAEvent::kBridgeClass, partial);
    TGAEvent::TrackSetUserAddProperty("getgold_num", 5);
    TGAEvent::LogCustomEvent("get_gold", "way1", 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].operation, "track");
}

}  // namespace
}  // namespace snackboard
