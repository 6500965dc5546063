// The SDK bridges through JNI against Java stand-ins of the SDK: every Java call as Java saw it, results, messages.
#include <gtest/gtest.h>

#include "engine/java_message_queue.h"
#include "platform/jni/jni_java_bridge.h"
#include "sdk/adjust_attribution.h"
#include "sdk/ads_manager.h"
#include "sdk/analytics.h"
#include "sdk/android_manager.h"
#include "sdk/bw_analytics.h"
#include "sdk/sdk_java.h"
#include "support/every_sdk_operation.h"
#include "support/test_world.h"
#include "test_jvm.h"

namespace snackboard {
namespace {

using Brightwell::BWAnalytics;
using Lumakit::AdsManager;
using Lumakit::Analytics;
using Lumakit::AndroidManager;
using testing::ErrorLines;
using Strings = std::vector<std::string>;

// Runs the SDK bridges inside a real JVM and compares a text record of the Java calls with an
// expected list. SetUp binds a fresh JniJavaBridge and connects it to the test world's message
// queue. A test then calls bridge operations and drains the record with Recorded(), where a line
// holds the method name and the arguments as Java received them. Answers that Java sends on its
// own take the other way: they wait in the queue until the world steps a frame. TearDown unbinds
// the bridge and fails the test if the JVM's checker reported JNI misuse.
class JniSdkBridgesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp, so without a JVM the bridge stays null and the test body
        // does not run. TearDown still runs then, so it must not use the bridge.
        SKIP_WITHOUT_JVM();
        bridge = std::make_shared<JniJavaBridge>(testing::TestJvm());
        SdkJava::Bind(bridge);
        // Messages from Java go to this test's own world, so stepping that world is what delivers
        // them. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(bridge->ConnectMessages(world.GetWorld().services.javaMessages));
        Recorded();  // start from an empty record
    }
    void TearDown() override {
        // Unbinding while the fixture's members are still alive leaves no bridge of this test
        // bound for the next one.
        SdkJava::Bind(nullptr);
        // Taking the warnings also clears them, so a misuse fails the test it happened in and not
        // the ones after it.
        EXPECT_EQ(testing::TakeJniWarnings(), "") << "JNI used wrongly";
    }

    // What the stand-ins recorded since the last look, one call a line.
    Strings Recorded() {
        auto recorder = bridge->FindClass("com.snackboard.standin.Recorder");
        // A missing recorder gives a line of its own, so it cannot be mistaken for an empty
        // record.
        if (!recorder) return {"no recorder"};
        std::string all = bridge->CallStatic(*recorder, "take", {}, JavaType::String).AsString();
        Strings lines;
        size_t start = 0;
        // Splits at newlines; the last line needs none. For "a()\nb()" (7 characters) the first
        // pass takes 0..3 and sets start to 4, the second finds no newline, takes 4..7 and sets
        // start to 8, which ends the loop. The check for an empty string makes an empty record
        // give no lines instead of one blank one.
        while (!all.empty() && start <= all.size()) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            lines.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    std::shared_ptr<JniJavaBridge> bridge;
    testing::TestWorld world;
};

TEST_F(JniSdkBridgesTest, HostActivityAndItsContext) {
    // The activity was set once, by the launch at JVM start. A launch that failed does not skip
    // the tests, so it shows up here.
    EXPECT_EQ(AndroidManager::GetCurrentlyActivity().ClassName(), "com.snackboard.engine.GameActivity");
    EXPECT_EQ(AndroidManager::GetContext().ClassName(), "android.app.Application");
}

TEST_F(JniSdkBridgesTest, EveryAdsOperationReachesItsJavaMethod) {
    // The capture has to start before the first bridge call, because a Java method or signature
    // that does not resolve is seen as an error line, checked after the record.
    LogCapture log;
    AdsManager* ads = world.GetWorld().CreateObject("AdsManager")->AddComponent<AdsManager>();
    ASSERT_TRUE(ads->AndroidAdsManager);
    bool initSucceeded = false;
    std::string impression;
    ads->onInitAdsSucceed = [&] { initSucceeded = true; };
    ads->onImpressionDataCallback = [&](const std::string& data) { impression = data; };

    testing::CallEveryAdsOperation(*ads, {.country = "CN",
                                          .gdpr = true,
                                          .interstitial = true,
                                          .intersPage = false,
                                          .rewardVideo = true,
                                          .native = true,
                                          .validUser = false});

    // Strings, booleans and doubles are recorded with type and value, the activity by its type
    // alone. A swapped argument or a wrong overload therefore changes the line.
    Strings expected = {
        "getRealCountry()",
        "initAds(Activity)",
        "getGDPRStatus()",
        "loadSplash(Activity, boolean true)",
        "showSplash(Activity)",
        "showBanner(Activity, boolean false)",
        "hideBanner()",
        "hasInterstitial(Activity)",
        R"(showInterstitial(Activity, String "level_end"))",
        "hasIntersPage(Activity)",
        R"(showIntersPage(Activity, String "pause"))",
        "hasRewardVideo(Activity)",
        R"(showRewardVideo(Activity, String "double_coins"))",
        "agreeGDPR(boolean true)",
        "agreeCOPPA(boolean false)",
        "loadInterstitialAd(Activity)",
        "loadRewardedAd(Activity)",
        "loadNativeAd(Activity, double 320.0, double 50.5)",
        "hasNative()",
        "showNativeAd(Activity, double 12.0, double -3.5)",
        "hideNative()",
        "setAdSoundEnable(boolean true)",
        R"(setChannel(String "huawei"))",
        R"(setSubChannel(String "sub7"))",
        "showOpenOrInstallAppDialog()",
        "showAppDialog(boolean false)",
        "isValidUser()",
    };
    // Comparing whole lists catches an extra, missing or reordered call as well as a wrong
    // argument. A new operation in the shared helper needs its line at the matching place.
    EXPECT_EQ(Recorded(), expected);
    EXPECT_EQ(ErrorLines(log), Strings{});

    // initAds answers from a Java thread of its own; the answers wait for the next frame.
    auto sdk = bridge->FindClass(AdsManager::kJavaClass);
    ASSERT_TRUE(sdk);
    // Without this wait the next check could pass just because the Java thread had not answered
    // yet, and the frame step could come too early to deliver anything.
    bridge->CallStatic(*sdk, "awaitSender");
    EXPECT_FALSE(initSucceeded);
    world.StepFrames(1);
    EXPECT_TRUE(initSucceeded);
    EXPECT_TRUE(ads->IsAdsInitSucceed());
    // The emoji lies outside the 16-bit range, so Java holds it as a surrogate pair. JNI's
    // modified UTF-8 writes that pair as six bytes where standard UTF-8 uses four, so a plain copy
    // of the JNI bytes would not compare equal.
    EXPECT_EQ(impression, "收入 😀");
}

TEST_F(JniSdkBridgesTest, EveryAnalyticsOperationReachesItsJavaMethod) {
    LogCapture log;
    SdkJson dict = SdkJson::object();
    dict["foodID"] = 2;
    dict["way"] = "收";
    Analytics::InitShuShuSDK("0123456789abcdef0123456789abcdef");
    Analytics::SetThinkTrackEvent("get_food", dict);
    // A null dictionary is sent as the four-letter text "null", not as a Java null reference.
    Analytics::SetThinkTrackEvent("guide_step", nullptr);
    Analytics::SetThinkTimeTrackEvent("level_time");
    Analytics::SetThinkUser(dict);
    Analytics::SetThinkUserOnce(dict);
    Analytics::SetThinkUserAdd(dict);
    Analytics::DeleteThinkUser();
    Analytics::SetThinkSuperProperties(dict);
    Analytics::UnsetThinkProperties("way");
    Analytics::SetThinkVistorID("visitor");
    Analytics::SetThinkLoginID("login");
    Analytics::SetThinkLogout();
    EXPECT_EQ(Analytics::getThinkDataDistinctId(), "distinct-1");
    Analytics::LogAdjustEvent("tok1");
    Analytics::LogAdjustRevenueEvent("tok2", 1.99, "CNY");
    Analytics::UploadAdjustUserDataToServer("AdsManager", "AnalyticsCallback");
    Analytics::SaveAttribution("adid-1");
    Analytics::InitReYunSDK("key", "channel");
    EXPECT_EQ(Analytics::GetReyunID(), "reyun-2");
    Analytics::LogReYunEvent("event_1");
    Analytics::LogReYunEventLTV("ltv", "0.35");
    // The argument order changes on the way: C++ takes transaction, amount, currency, payment
    // type, while Java gets transaction, payment type, currency, amount. The recorded line is
    // "tx-9", "alipay", "USD", 6.0.
    Analytics::LogReYunRevenueEvent("tx-9", 6.0, "USD", "alipay");
    Analytics::LogReYunRegisterEvent("account");
    Analytics::LogToBWKeyAction("key_action");
    // This call has no line in the expected list: it must not reach Java at all.
    Analytics::LogFirebaseEvent("never", dict);
    EXPECT_EQ(Analytics::GetAndroidOAID(), "oaid-3");
    EXPECT_EQ(Analytics::GetAndroidIMEI(), "imei-4");
    EXPECT_EQ(Analytics::GetAndroidId(), "android-5");

    Strings expected = {
        R"(initThinkingData(Context, String "0123456789abcdef0123456789abcdef"))",
        R"(logThinkingDataEvent(String "get_food", String "{"foodID":2,"way":"收"}"))",
        R"(logThinkingDataEvent(String "guide_step", String "null"))",
        R"(logThinkingDataTimeEvent(String "level_time"))",
        R"(setThinkingDataUserProperty(String "{"foodID":2,"way":"收"}"))",
        R"(setThinkingDataUserOnce(String "{"foodID":2,"way":"收"}"))",
        R"(setThinkingDataUserAdd(String "{"foodID":2,"way":"收"}"))",
        "deleteThinkingDataUser()",
        R"(setThinkingDataUserSuperProperty(String "{"foodID":2,"way":"收"}"))",
        R"(unSetThinkingDataUserSuperProperty(String "way"))",
        R"(setThinkingDataVisitorID(String "visitor"))",
        R"(setThinkingDataUserID(String "login"))",
        "setThinkingDataLogout()",
        "getThinkingDataDistinctId()",
        R"(logAdjustEvent(String "tok1"))",
        R"(logAdjustRevenueEvent(String "tok2", double 1.99, String "CNY"))",
        R"(uploadAdjustUserDataToServer(String "AdsManager", String "AnalyticsCallback"))",
        R"(setAdjustNetwork(String "adid-1"))",
        R"(initReyun(Activity, String "key", String "channel"))",
        "getRenYunId()",
        R"(setTrackingEvent(String "event_1"))",
        R"(setReYunEvent(String "ltv", String "0.35"))",
        R"(logReYunRevenue(String "tx-9", String "alipay", String "USD", double 6.0))",
        R"(logReYunRegister(String "account"))",
        R"(logBWAction(String "key_action"))",
        "getAndroidOAID(Context)",
        "getAndroidIMEI(Context)",
        "getAndroidId(Context)",
    };
    EXPECT_EQ(Recorded(), expected);
    EXPECT_EQ(ErrorLines(log), Strings{});
}

TEST_F(JniSdkBridgesTest, EveryBWAnalyticsOperationReachesItsJavaMethod) {
    LogCapture log;
    testing::CallEveryBWAnalyticsOperation("device-6");
    // Structured arguments arrive as compact JSON text inside one String, and empty ones as String
    // "" instead of a Java null. initThinkingData takes a context and three strings here, where
    // the Analytics bridge passes a context and one.
    Strings expected = {
        R"(initThinkingData(Context, String "Snackboard", String "app-1", String "https://collect.invalid"))",
        R"(logLaunchEventWithType(String "cold", String "icon", String "[1,"two",true]"))",
        R"(logPageViewBeginEventWithPage(String "home", String ""))",
        R"(logPageViewEndEventWithPage(String "home", String ""))",
        R"(logClickEventWithPage(String "home", String "bar", String "buy", String "[1,"two",true]"))",
        R"(logShowEventWithPage(String "home", String "bar", String "show", String ""))",
        R"(logTaskEventWithPage(String "home", String "task", String "done", boolean true, String "[1,"two",true]"))",
        R"(logTaskEventWithPageAds(String "home", String "task", String "ads", boolean false, String "[raw]"))",
        R"(setUserProperty(String "{"a":1}", boolean true))",
        R"(addUserProperty(String "{"b":2}"))",
        "updateUserProperty()",
        "resetSession()",
        "IncreaseRewardShowCount()",
        "increaseInterstitialShowCount()",
        "IncreaseNativeShowCount()",
        "IncreaseBannerShowCount()",
        "IncreaseSplashShowCount()",
        R"(updateTrackerNetwork(String "net", String "camp", String "group", String "crea"))",
        "getDistinctId()",
    };
    EXPECT_EQ(Recorded(), expected);
    EXPECT_EQ(ErrorLines(log), Strings{});
}

TEST_F(JniSdkBridgesTest, AttributionHooksReachBothObjectsAndTheImpressionData) {
    LogCapture log;
    // Fields left unset are still sent: adgroup and creative appear as empty strings in the
    // expected JSON instead of being dropped.
    Lumakit::AdjustAttribution a;
    a.adid = "A1";
    a.network = "Net";
    a.campaign = "C";
    Lumakit::AdjustAttributionHooks::OnClientStarted("A1");
    Lumakit::AdjustAttributionHooks::OnAttributionChanged(a, "promo");
    // The attribution_id line is expected twice in a row. The comparison does not merge
    // duplicates, so both calls have to happen.
    Strings expected = {
        "updateAdImpressionData()",
        R"(setUserProperty(String "{"attribution_id":"A1"}", boolean false))",
        R"(setUserProperty(String "{"attribution_id":"A1"}", boolean false))",
        R"(setAdjustNetwork(String "A1"))",
        R"(setThinkingDataUserOnce(String "{"adid":"A1","network":"Net","adgroup":"","campaign":"C","creative":"","clickLabel":"","trackerName":"","trackerToken":""}"))",
        R"(updateTrackerNetwork(String "Net", String "C", String "", String ""))",
        R"(setThinkingDataUserProperty(String "{"adjust_network":"Net","adjust_canpaign":"C","adjust_adgroup":"","adjust_creative":""}"))",
        R"(setThinkingDataUserOnce(String "{"USER_ONCE_SOURCE":"promo"}"))",
        R"(setThinkingDataUserProperty(String "{"USER_SOURCE":"promo"}"))",
    };
    EXPECT_EQ(Recorded(), expected);
    // The whole list of errors is compared, so a Java method that failed to resolve would still
    // show up as a second line.
    Strings errors = ErrorLines(log);
    EXPECT_EQ(errors, Strings{"归因回传：Net"});  // the one error line the hand-off writes on purpose
}

}  // namespace
}  // namespace snackboard
