// Analytics bridges: Java methods and argument order, the Needs conditions, compact JSON, attribution hand-off.
#include "sdk/analytics.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "sdk/adjust_attribution.h"
#include "sdk/bridge_registry.h"
#include "sdk/bw_analytics.h"
#include "sdk/sdk_bridges.h"
#include "sdk/sdk_test_java.h"
#include "sdk/tga_event.h"
#include "support/every_sdk_operation.h"

namespace snackboard {
namespace {

using Brightwell::BWAnalytics;
using Lumakit::AdjustAttribution;
using Lumakit::AdjustAttributionHooks;
using Lumakit::Analytics;
using testing::SdkTestJava;
using Strings = std::vector<std::string>;

// Starts from an object, so an empty list gives {} and not null. The difference matters because
// the user property calls drop null. Members keep the order given, and a repeated key keeps its
// last value.
SdkJson Dict(std::initializer_list<std::pair<const char*, SdkJson>> members) {
    SdkJson d = SdkJson::object();
    for (const auto& [k, v] : members) d[k] = v;
    return d;
}

class AnalyticsTest : public ::testing::Test {
protected:
    SdkTestJava java;
};

TEST_F(AnalyticsTest, EveryOperationCallsItsJavaMethodWithArgumentsInOrder) {
    // Defines answers for the five queries only. The other operations return nothing that this
    // test reads.
    java.bridge->DefineMethod(java.analytics, "getThinkingDataDistinctId",
                              [](const auto&) { return JavaValue("d-1"); });
    java.bridge->DefineMethod(java.analytics, "getRenYunId", [](const auto&) { return JavaValue("r-2"); });
    java.bridge->DefineMethod(java.analytics, "getAndroidOAID", [](const auto&) { return JavaValue("oaid"); });
    java.bridge->DefineMethod(java.analytics, "getAndroidIMEI", [](const auto&) { return JavaValue("imei"); });
    java.bridge->DefineMethod(java.analytics, "getAndroidId", [](const auto&) { return JavaValue("aid"); });

    Analytics::InitShuShuSDK("0123456789abcdef0123456789abcdef");
    Analytics::SetThinkTrackEvent("get_food", Dict({{"foodID", 2}, {"way", 0}}));
    // Null properties do not drop an event. It is sent with the text null, unlike the user
    // property calls, which send nothing for null.
    Analytics::SetThinkTrackEvent("guide_step", nullptr);
    Analytics::SetThinkTimeTrackEvent("level_time");
    Analytics::SetThinkUser(Dict({{"in_date", "2026-12-24 10:00:00"}}));
    Analytics::SetThinkUserOnce(Dict({{"first", true}}));
    Analytics::SetThinkUserAdd(Dict({{"usegold_num", 25}}));
    Analytics::DeleteThinkUser();
    Analytics::SetThinkSuperProperties(Dict({{"ratio", 0.5}, {"tags", SdkJson::array({1, "a"})}}));
    Analytics::UnsetThinkProperties("ratio");
    Analytics::SetThinkVistorID("visitor");
    Analytics::SetThinkLoginID("login");
    Analytics::SetThinkLogout();
    EXPECT_EQ(Analytics::getThinkDataDistinctId(), "d-1");
    Analytics::LogAdjustEvent("tok1");
    // The amount travels as a double and keeps its place between token and currency.
    Analytics::LogAdjustRevenueEvent("tok2", 1.99, "CNY");
    Analytics::UploadAdjustUserDataToServer("AdsManager", "AnalyticsCallback");
    Analytics::SaveAttribution("adid-1");
    Analytics::InitReYunSDK("key", "channel");
    EXPECT_EQ(Analytics::GetReyunID(), "r-2");
    Analytics::LogReYunEvent("event_1");
    Analytics::LogReYunEventLTV("ltv", "0.35");
    // The argument order changes on the way: id, price, currency, pay type here becomes id, pay
    // type, currency, price in Java. Three of the four are texts, so a swap would still compile
    // and only the expected list would show it.
    Analytics::LogReYunRevenueEvent("tx-9", 6.0, "USD", "alipay");
    Analytics::LogReYunRegisterEvent("account");
    Analytics::LogToBWKeyAction("key_action");
    // Has no line in the expected list, so this call must not reach the SDK objects even with a
    // valid name and properties.
    Analytics::LogFirebaseEvent("never", Dict({{"a", 1}}));
    EXPECT_EQ(Analytics::GetAndroidOAID(), "oaid");
    EXPECT_EQ(Analytics::GetAndroidIMEI(), "imei");
    EXPECT_EQ(Analytics::GetAndroidId(), "aid");

    // The list prints texts inside quotes without escaping the quotes they contain, so JSON shows
    // as "{"foodID":2}". The Java side receives the plain JSON text. The initialising calls differ
    // in their first argument: initThinkingData takes the context, initReyun the activity.
    Strings expected = {
        "initThinkingData(context, \"0123456789abcdef0123456789abcdef\")",
        R"(logThinkingDataEvent("get_food", "{"foodID":2,"way":0}"))",
        R"(logThinkingDataEvent("guide_step", "null"))",
        R"(logThinkingDataTimeEvent("level_time"))",
        R"(setThinkingDataUserProperty("{"in_date":"2026-12-24 10:00:00"}"))",
        R"(setThinkingDataUserOnce("{"first":true}"))",
        R"(setThinkingDataUserAdd("{"usegold_num":25}"))",
        "deleteThinkingDataUser()",
        R"(setThinkingDataUserSuperProperty("{"ratio":0.5,"tags":[1,"a"]}"))",
        R"(unSetThinkingDataUserSuperProperty("ratio"))",
        R"(setThinkingDataVisitorID("visitor"))",
        R"(setThinkingDataUserID("login"))",
        "setThinkingDataLogout()",
        "getThinkingDataDistinctId()",
        R"(logAdjustEvent("tok1"))",
        R"(logAdjustRevenueEvent("tok2", 1.99, "CNY"))",
        R"(uploadAdjustUserDataToServer("AdsManager", "AnalyticsCallback"))",
        R"(setAdjustNetwork("adid-1"))",
        R"(initReyun(activity, "key", "channel"))",
        "getRenYunId()",
        R"(setTrackingEvent("event_1"))",
        R"(setReYunEvent("ltv", "0.35"))",
        // transaction id, pay type, currency, price
        R"(logReYunRevenue("tx-9", "alipay", "USD", 6))",
        R"(logReYunRegister("account"))",
        R"(logBWAction("key_action"))",
        "getAndroidOAID(context)",
        "getAndroidIMEI(context)",
        "getAndroidId(context)",
    };
    EXPECT_EQ(java.SdkCalls(), expected);
    // The trailing D confirms that the price is passed last and as a double, which the printed 6
    // does not show.
    EXPECT_EQ(java.bridge->CallsTo("logReYunRevenue")[0].signature,
              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;D)V");
    // The Java object is fetched once and reused by the operations that follow.
    EXPECT_EQ(java.bridge->CallsTo("instance").size(), 1u);  // class set-up happens once
}

TEST_F(AnalyticsTest, ConditionsThatFailSendNothing) {
    // An empty event name drops the call even though the properties are valid.
    Analytics::SetThinkTrackEvent("", Dict({{"a", 1}}));
    Analytics::SetThinkTimeTrackEvent("");
    // These four drop the call when the properties are null, so no text null is written over a
    // user's data.
    Analytics::SetThinkUser(nullptr);
    Analytics::SetThinkUserOnce(nullptr);
    Analytics::SetThinkUserAdd(nullptr);
    Analytics::SetThinkSuperProperties(nullptr);
    Analytics::UnsetThinkProperties("");
    Analytics::SetThinkVistorID("");
    Analytics::SetThinkLoginID("");
    Analytics::LogAdjustEvent("");
    // The token alone decides here; a valid amount and currency do not rescue an empty one.
    Analytics::LogAdjustRevenueEvent("", 1.0, "CNY");
    Analytics::LogReYunEvent("");
    Analytics::LogReYunEventLTV("", "1");
    EXPECT_TRUE(java.SdkCalls().empty());

    // Without the SDK class nothing reaches Java and the text queries give the empty text.
    SdkJava::Bind(nullptr);
    // Capturing starts once the SDK is unbound, to show that missing Java is not reported.
    LogCapture log;
    // The arguments from here on would pass the conditions above, so only the missing class can
    // stop these calls.
    Analytics::SetThinkTrackEvent("get_gold", Dict({{"way1", 0}}));
    Analytics::SetThinkUser(Dict({{"a", 1}}));
    EXPECT_EQ(Analytics::getThinkDataDistinctId(), "");
    EXPECT_EQ(Analytics::GetReyunID(), "");
    EXPECT_EQ(Analytics::GetAndroidId(), "");
    EXPECT_EQ(BWAnalytics::GetDeviceId(), "");
    BWAnalytics::SetUserProperty("{}", true);
    // Analytics stays silent without Java, whereas the ads component logs an error from Init.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsTest, TheEventFacadeReachesJavaThroughTheRegistry) {
    // Connects the facade to the analytics operations by name, so it has to run before the first
    // event.
    RegisterSdkBridges();
    // Arguments after the name are read as key and value in turn: foodID with 3, way with 1.
    TGAEvent::LogCustomEvent("get_food", "foodID", 3, "way", 1);
    // With no pairs the properties are null, not an empty object, so Java receives the text null.
    TGAEvent::LogCustomEvent("guide_step");
    TGAEvent::TrackSetUserAddProperty("usegold_num", 12);
    TGAEvent::TrackSetUserOnceProperty("first", 1);
    TGAEvent::TrackUserUpdateProperty("level_num", 4);
    TGAEvent::LogAdjustEvent("abc");
    BridgeRegistry::Global().Call("Lumakit.Analytics", "InitShuShuSDK", {SdkJson("0123")});
    BridgeRegistry::Global().Call("Lumakit.Analytics", "SetThinkTrackEvent", {SdkJson(7)});  // not a name: dropped
    // The registry is global and outlives this test, so the entry is removed here. The calls above
    // have already run and stay in the recorded list.
    BridgeRegistry::Global().Unregister("Lumakit.Analytics");
    Strings expected = {
        R"(logThinkingDataEvent("get_food", "{"foodID":3,"way":1}"))",
        R"(logThinkingDataEvent("guide_step", "null"))",
        R"(setThinkingDataUserAdd("{"usegold_num":12}"))",
        R"(setThinkingDataUserOnce("{"first":1}"))",
        R"(setThinkingDataUserProperty("{"level_num":4}"))",
        R"(logAdjustEvent("abc"))",
        R"(initThinkingData(context, "0123"))",
    };
    EXPECT_EQ(java.SdkCalls(), expected);
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8IsReplacedNotThrown) {
    // The byte FF cannot occur in UTF-8, so a strict JSON writer would refuse this text. The sent
    // text must carry a replacement instead, so that one bad name does not throw into the game.
    Analytics::SetThinkUser(Dict({{"network", std::string("bad\xff")}}));
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. This literal is not raw
    // like the others because the byte escapes have to be processed.
    Strings expected = {"setThinkingDataUserProperty(\"{\"network\":\"bad\xEF\xBF\xBD\"}\")"};
    EXPECT_EQ(java.SdkCalls(), expected);
}

TEST_F(AnalyticsTest, BWAnalyticsCallsAndListArguments) {
    java.bridge->DefineMethod(java.thinking, "getDistinctId", [](const auto&) { return JavaValue("dev-1"); });
    testing::CallEveryBWAnalyticsOperation("dev-1");
    // A list argument reaches Java as one JSON text, such as [1,"two",true], and three of the
    // calls carry an empty text in that place. Java method names are compared exactly, including
    // their mixed capitals: IncreaseRewardShowCount but increaseInterstitialShowCount.
    Strings expected = {
        R"(initThinkingData(context, "Snackboard", "app-1", "https://collect.invalid"))",
        R"(logLaunchEventWithType("cold", "icon", "[1,"two",true]"))",
        R"(logPageViewBeginEventWithPage("home", ""))",
        R"(logPageViewEndEventWithPage("home", ""))",
        R"(logClickEventWithPage("home", "bar", "buy", "[1,"two",true]"))",
        R"(logShowEventWithPage("home", "bar", "show", ""))",
        R"(logTaskEventWithPage("home", "task", "done", true, "[1,"two",true]"))",
        R"(logTaskEventWithPageAds("home", "task", "ads", false, "[raw]"))",
        R"(setUserProperty("{"a":1}", true))",
        R"(addUserProperty("{"b":2}"))",
        "updateUserProperty()",
        "resetSession()",
        "IncreaseRewardShowCount()",
        "increaseInterstitialShowCount()",
        "IncreaseNativeShowCount()",
        "IncreaseBannerShowCount()",
        "IncreaseSplashShowCount()",
        R"(updateTrackerNetwork("net", "camp", "group", "crea"))",
        "getDistinctId()",
    };
    EXPECT_EQ(java.SdkCalls(), expected);
}

// One row of the hand-off test: the attribution as JSON, an optional overwrite tracker where empty
// means none, and the exact calls expected in order. The label names the row when a check fails.
struct AttributionCase {
    const char* label;
    SdkJson attribution;
    std::string overwriteTracker;
    Strings calls;
};

TEST_F(AnalyticsTest, AttributionHandOffInItsEightSteps) {
    // Fills every field with a different text, so a mix-up between two fields shows in the
    // expected calls.
    SdkJson full = {{"adid", "A1"},     {"network", "Net"},  {"adgroup", "G"},          {"campaign", "C"},
                    {"creative", "Cr"}, {"clickLabel", "L"}, {"trackerName", "Net::C"}, {"trackerToken", "tt"}};
    // The first five calls are the same with and without an overwrite tracker; only the end
    // differs. Without one, the last call sets USER_CAMPAIGN to C and USER_SOURCE to the tracker
    // name Net::C. With promo, USER_ONCE_SOURCE and then USER_SOURCE are set to promo, and
    // USER_CAMPAIGN is not sent. In the third row the null adid, the number 5 as campaign and the
    // absent fields all turn into empty texts, and no step is skipped.
    std::vector<AttributionCase> cases = {
        {"without an overwrite tracker",
         full,
         "",
         {
             R"(setUserProperty("{"attribution_id":"A1"}", false))",
             R"(setAdjustNetwork("A1"))",
             R"(setThinkingDataUserOnce("{"adid":"A1","network":"Net","adgroup":"G","campaign":"C","creative":"Cr","clickLabel":"L","trackerName":"Net::C","trackerToken":"tt"}"))",
             R"(updateTrackerNetwork("Net", "C", "G", "Cr"))",
             R"(setThinkingDataUserProperty("{"adjust_network":"Net","adjust_canpaign":"C","adjust_adgroup":"G","adjust_creative":"Cr"}"))",
             R"(setThinkingDataUserProperty("{"USER_CAMPAIGN":"C","USER_SOURCE":"Net::C"}"))",
         }},
        {"with an overwrite tracker",
         full,
         "promo",
         {
             R"(setUserProperty("{"attribution_id":"A1"}", false))",
             R"(setAdjustNetwork("A1"))",
             R"(setThinkingDataUserOnce("{"adid":"A1","network":"Net","adgroup":"G","campaign":"C","creative":"Cr","clickLabel":"L","trackerName":"Net::C","trackerToken":"tt"}"))",
             R"(updateTrackerNetwork("Net", "C", "G", "Cr"))",
             R"(setThinkingDataUserProperty("{"adjust_network":"Net","adjust_canpaign":"C","adjust_adgroup":"G","adjust_creative":"Cr"}"))",
             R"(setThinkingDataUserOnce("{"USER_ONCE_SOURCE":"promo"}"))",
             R"(setThinkingDataUserProperty("{"USER_SOURCE":"promo"}"))",
         }},
        {"with missing and non-text fields",
         {{"network", "Organic"}, {"adid", nullptr}, {"campaign", 5}},
         "",
         {
             R"(setUserProperty("{"attribution_id":""}", false))",
             R"(setAdjustNetwork(""))",
             R"(setThinkingDataUserOnce("{"adid":"","network":"Organic","adgroup":"","campaign":"","creative":"","clickLabel":"","trackerName":"","trackerToken":""}"))",
             R"(updateTrackerNetwork("Organic", "", "", ""))",
             R"(setThinkingDataUserProperty("{"adjust_network":"Organic","adjust_canpaign":"","adjust_adgroup":"","adjust_creative":""}"))",
             R"(setThinkingDataUserProperty("{"USER_CAMPAIGN":"","USER_SOURCE":""}"))",
         }},
    };
    for (const AttributionCase& c : cases) {
        java.bridge->ClearCalls();
        // Declared inside the loop so that a log line from an earlier row cannot satisfy the
        // check.
        LogCapture log;
        AdjustAttributionHooks::OnAttributionChanged(AdjustAttribution::FromJson(c.attribution), c.overwriteTracker);
        EXPECT_EQ(java.SdkCalls(), c.calls) << c.label;
        // Falls back to the empty text when the key is absent. Each row here has a network, so the
        // log is checked for a real name.
        std::string network = c.attribution.value("network", std::string());
        // The hand-off is logged at error level even when it succeeds, so the level is part of
        // what is checked.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "归因回传：" + network)) << c.label;
    }
}

TEST_F(AnalyticsTest, AttributionClientStartUpdatesImpressionDataAndKnownAdid) {
    // With no adid known yet, only the impression data is updated and no attribution_id is sent.
    AdjustAttributionHooks::OnClientStarted("");
    // Stops the test when the call is missing, because the next line reads the first element.
    ASSERT_EQ(java.bridge->CallsTo("updateAdImpressionData").size(), 1u);
    EXPECT_EQ(java.bridge->CallsTo("updateAdImpressionData")[0].className,
              "com.moxel.analytics.AdjustAdImpressionData");
    // SdkCalls lists instance calls only, so the recorded update above does not appear in it.
    EXPECT_TRUE(java.SdkCalls().empty());
    AdjustAttributionHooks::OnClientStarted("A9");
    // Nothing was cleared in between, so a single entry also confirms that the first start added
    // none.
    EXPECT_EQ(java.SdkCalls(), Strings{R"(setUserProperty("{"attribution_id":"A9"}", false))"});
}

}  // namespace
}  // namespace snackboard
