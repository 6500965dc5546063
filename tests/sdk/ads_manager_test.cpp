// Advertising bridge: Java calls in the SDK's order and types, messages mapped to callbacks, no Java no calls.
#include "sdk/ads_manager.h"

#include <gtest/gtest.h>

#include "engine/java_message_queue.h"
#include "engine/log.h"
#include "sdk/sdk_test_java.h"
#include "support/every_sdk_operation.h"
#include "support/test_world.h"

namespace snackboard {
namespace {

using Lumakit::AdsManager;
using testing::SdkTestJava;
using testing::TestWorld;

class AdsManagerTest : public ::testing::Test {
protected:
    // The default name is the one Send addresses, so tests that send messages create their
    // component under it. Other names are for tests that need several instances at once.
    AdsManager* Create(const char* name = "AdsManager") {
        return world.GetWorld().CreateObject(name)->AddComponent<AdsManager>();
    }
    // Posts to the object named AdsManager and then steps one frame so that the queued message is
    // delivered. Results can be checked as soon as this returns.
    void Send(const std::string& method, const std::string& text) {
        world.GetWorld().services.javaMessages->Post("AdsManager", method, text);
        world.StepFrames(1);
    }

    SdkTestJava java;
    TestWorld world;
};

TEST_F(AdsManagerTest, EveryOperationCallsItsJavaMethodWithArgumentsInOrder) {
    // Only four queries get an answer here. The others, such as hasInterstitial, stay undefined,
    // which is why their expected results below are false.
    java.bridge->DefineMethod(java.ads, "getRealCountry", [](const auto&) { return JavaValue("CN"); });
    java.bridge->DefineMethod(java.ads, "getGDPRStatus", [](const auto&) { return JavaValue(true); });
    java.bridge->DefineMethod(java.ads, "hasRewardVideo", [](const auto&) { return JavaValue(true); });
    java.bridge->DefineMethod(java.ads, "isValidUser", [](const auto&) { return JavaValue(true); });
    AdsManager* ads = Create();
    // Stops the test if creation did not pick up the bound object, since every later expectation
    // depends on it.
    ASSERT_EQ(ads->AndroidAdsManager, java.ads);
    // Drops whatever creation recorded, so the list begins with the first operation.
    java.bridge->ClearCalls();

    // The stand-in gives nothing where no answer is defined.
    testing::CallEveryAdsOperation(*ads, {.country = "CN",
                                          .gdpr = true,
                                          .interstitial = false,
                                          .intersPage = false,
                                          .rewardVideo = true,
                                          .native = false,
                                          .validUser = true});

    // The texts come from SdkCalls, which prints the activity as a bare word and puts texts in
    // quotes. A double without a fraction prints without a point: 320 stands for 320.0. The list
    // alone therefore does not show an argument's Java type, and the signatures are checked
    // separately.
    std::vector<std::string> expected = {
        "getRealCountry()",
        "initAds(activity)",
        "getGDPRStatus()",
        "loadSplash(activity, true)",
        "showSplash(activity)",
        "showBanner(activity, false)",
        "hideBanner()",
        "hasInterstitial(activity)",
        "showInterstitial(activity, \"level_end\")",
        "hasIntersPage(activity)",
        "showIntersPage(activity, \"pause\")",
        "hasRewardVideo(activity)",
        "showRewardVideo(activity, \"double_coins\")",
        "agreeGDPR(true)",
        "agreeCOPPA(false)",
        "loadInterstitialAd(activity)",
        "loadRewardedAd(activity)",
        "loadNativeAd(activity, 320, 50.5)",
        "hasNative()",
        "showNativeAd(activity, 12, -3.5)",
        "hideNative()",
        "setAdSoundEnable(true)",
        "setChannel(\"huawei\")",
        "setSubChannel(\"sub7\")",
        "showOpenOrInstallAppDialog()",
        "showAppDialog(false)",
        "isValidUser()",
    };
    // Comparing whole lists checks order, arguments and number of calls at once, so an extra or
    // repeated call fails too.
    EXPECT_EQ(java.SdkCalls(), expected);
    // Booleans, doubles and texts reach Java as boolean, double and String.
    EXPECT_EQ(java.bridge->CallsTo("loadNativeAd")[0].signature, "(Lcom/snackboard/engine/GameActivity;DD)V");
    // In a JNI signature Z is boolean, D is double, V is a void result, and L up to the semicolon
    // names a class.
    EXPECT_EQ(java.bridge->CallsTo("loadSplash")[0].signature, "(Lcom/snackboard/engine/GameActivity;Z)V");
}

TEST_F(AdsManagerTest, WithoutTheSdkNothingIsCalledAndQueriesGiveNothing) {
    // Has to come before Create, because the component already holds its Java object when Create
    // returns.
    SdkJava::Bind(nullptr);
    AdsManager* ads = Create();
    // Capturing starts after creation, so the line count at the end covers only the operations
    // below.
    LogCapture log;
    ads->Init();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "初始化广告"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "聚合初始化异常"));
    // Without Java a text query gives the empty text and a yes/no query gives false, so callers
    // need no separate check for the SDK.
    EXPECT_EQ(ads->GetIPAddress(), "");
    EXPECT_FALSE(ads->CheckGdprStatus());
    EXPECT_FALSE(ads->IsAvailableRewardVideo());
    EXPECT_FALSE(ads->IsValidUser());
    ads->ShowRewardVideo("x");
    ads->LoadNative(1, 2);
    // Both lines come from Init, the info and the error checked above. The queries and the two ad
    // calls must therefore stay silent.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(AdsManagerTest, EveryMessageFiresItsOwnCallbackOnly) {
    AdsManager* ads = Create();
    // The pointer to member lets one loop set and check every callback. A new message needs only a
    // new row and a new count below.
    struct Case {
        const char* message;
        AdsManager::Action AdsManager::*callback;
    };
    const Case cases[] = {
        {"INIT_SUCCEED", &AdsManager::onInitAdsSucceed},
        {"INIT_FAIL", &AdsManager::onInitAdsFailed},
        {"SPLASH_REQUEST", &AdsManager::onSplashRequest},
        {"SPLASH_LOADED", &AdsManager::onSplashLoaded},
        {"SPLASH_FAILED", &AdsManager::onSplashLoadedFailed},
        {"SPLASH_IMPRESSION", &AdsManager::onSplashImpression},
        {"BANNER_IMPRESSION", &AdsManager::onBannerImpression},
        {"BANNER_CLICK", &AdsManager::onBannerClick},
        {"BANNER_FAILED", &AdsManager::onBannerLoadedFailed},
        {"INTERSTITIAL_REQUESTING", &AdsManager::onInterstitialRequest},
        {"INTERSTITIAL_LOADED", &AdsManager::onInterstitialLoaded},
        {"INTERSTITIAL_FAILED", &AdsManager::onInterstitialLoadedFailed},
        {"INTERSTITIAL_OPEN", &AdsManager::onInterstitialOpen},
        {"INTERSTITIAL_CLOSE", &AdsManager::onInterstitialClose},
        {"INTERSTITIAL_CLICK", &AdsManager::onInterstitialClick},
        {"REWARD_REQUESTING", &AdsManager::onRewardRequest},
        {"REWARD_LOADED", &AdsManager::onRewardLoaded},
        {"REWARD_FAILED", &AdsManager::onRewardLoadFialed},
        {"REWARD_OPEN", &AdsManager::onRewardOpen},
        {"REWARD_CLOSE", &AdsManager::onRewardInterrupt},
        {"REWARD_PLAY_ERROR", &AdsManager::onRewardPlayError},
        {"REWARD_COMPLETE", &AdsManager::onRewardComplete},
        {"REWARD_CLICK", &AdsManager::onRewardClick},
        {"NATIVE_LOADED", &AdsManager::onNativeLoaded},
        {"NATIVE_FAILED", &AdsManager::onNativeLoadedFailed},
        {"NATIVE_CLICK", &AdsManager::onNativeClick},
        {"NATIVE_OPEN", &AdsManager::onNativeOpen},
        {"NATIVE_CLOSE", &AdsManager::onNativeClose},
        {"INTERSPAGE_LOADED", &AdsManager::onIntersPageLoaded},
        {"INTERSPAGE_FAILED", &AdsManager::onIntersPageLoadedFailed},
        {"INTERSPAGE_OPEN", &AdsManager::onIntersPageOpen},
        {"INTERSPAGE_CLOSE", &AdsManager::onIntersPageClose},
        {"INTERSPAGE_CLICK", &AdsManager::onIntersPageClick},
    };
    // Guards the table against a row lost or added by accident; change the number together with
    // the table.
    ASSERT_EQ(std::size(cases), 33u);
    std::vector<std::string> fired;
    for (const Case& c : cases) {
        std::string message = c.message;
        // The message is captured by value because the string lives only for this pass of the
        // loop, while the callback runs later. fired is captured by reference so that all
        // callbacks write to the same list.
        ads->*c.callback = [&fired, message] { fired.push_back(message); };
    }
    // All callbacks stay set while one message is sent. A message wired to two callbacks would
    // leave two entries, and one wired to the wrong callback would leave another row's text.
    for (const Case& c : cases) {
        fired.clear();
        Send("Callback", c.message);
        EXPECT_EQ(fired, std::vector<std::string>{c.message}) << c.message;
    }
    // Unknown texts, a near miss in case, the GDPR prompt and the empty text fire nothing.
    fired.clear();
    // The trailing blank and the extra D show that the whole text has to match, with no trimming
    // and no prefix match.
    for (const char* other : {"NEED_SHOW_GDPR", "reward_complete", "REWARD_COMPLETE ", "", "REWARD_CLOSED"}) {
        Send("Callback", other);
    }
    // The list was emptied before the loop and not inside it, so this one check covers all five
    // texts.
    EXPECT_TRUE(fired.empty());
    // Unset callbacks are skipped quietly.
    AdsManager::Action AdsManager::*unset = &AdsManager::onNativeClick;
    ads->*unset = nullptr;
    Send("Callback", "NATIVE_CLICK");
    EXPECT_TRUE(fired.empty());
}

TEST_F(AdsManagerTest, InitOutcomeFollowsTheLastMessage) {
    AdsManager* ads = Create();
    EXPECT_FALSE(ads->IsAdsInitSucceed());
    bool seenInside = false;
    // Reads the flag from inside the callback, so game code that reacts to success can already
    // rely on it.
    ads->onInitAdsSucceed = [&] { seenInside = ads->IsAdsInitSucceed(); };
    Send("Callback", "INIT_SUCCEED");
    EXPECT_TRUE(ads->IsAdsInitSucceed());
    EXPECT_TRUE(seenInside);  // set before the callback runs
    // A message that is not an init outcome leaves the flag as it was.
    Send("Callback", "NEED_SHOW_GDPR");
    EXPECT_TRUE(ads->IsAdsInitSucceed());
    // A failure after a success turns the flag back to false; success is not permanent.
    Send("Callback", "INIT_FAIL");
    EXPECT_FALSE(ads->IsAdsInitSucceed());
}

TEST_F(AdsManagerTest, TextEntriesReachTheirSubscribersAndTheSecretKeyIsNeverLogged) {
    AdsManager* ads = Create();
    std::vector<std::pair<std::string, std::string>> got;
    // Every subscriber appends to the same list under its own tag, so a single comparison checks
    // both the routing and the order of arrival.
    ads->onGetAdvertismentID = [&](const std::string& t) { got.emplace_back("id", t); };
    ads->onImpressionDataCallback = [&](const std::string& t) { got.emplace_back("impression", t); };
    ads->onAnalyticsCallback = [&](const std::string& t) { got.emplace_back("network", t); };
    ads->onReyunAttributionCallback = [&](const std::string& t) { got.emplace_back("reyun", t); };
    ads->onRewardSecretKeyCallback = [&](const std::string& t) { got.emplace_back("key", t); };
    LogCapture log;
    Send("GetIDCallback", "ad-id-0042");
    Send("ImpressionCallback", "{\"revenue\":0.01}");
    Send("AnalyticsCallback", "Organic");
    Send("ReyunAttributionCallback", "{\"ch\":\"x\"}");
    Send("RewardSecretKeyCallback", "s3cr3t-k3y");
    std::vector<std::pair<std::string, std::string>> expected = {
        {"id", "ad-id-0042"},   {"impression", "{\"revenue\":0.01}"},
        {"network", "Organic"}, {"reyun", "{\"ch\":\"x\"}"},
        {"key", "s3cr3t-k3y"},
    };
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "用户级别的数据返回{\"revenue\":0.01}"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "adjustnetwork返回Organic"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "热云归因数据返回{\"ch\":\"x\"}"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "激励密钥返回"));
    // The key did reach its subscriber, as the list above shows, but the log line holds only the
    // fixed text. Keep received keys and advertising ids out of log calls.
    EXPECT_FALSE(log.Contains("s3cr3t-k3y"));
    EXPECT_FALSE(log.Contains("ad-id-0042"));

    // Without subscribers the entries still log and nothing breaks; an unknown method is not ours.
    ads->onRewardSecretKeyCallback = nullptr;
    // Calls the entry directly, past the message queue, with no subscriber set.
    ads->RewardSecretKeyCallback("other-key");
    EXPECT_FALSE(log.Contains("other-key"));
    // The false result tells the caller that this component did not handle the method.
    EXPECT_FALSE(ads->HandleMessage("ShowToast", "x"));
}

TEST_F(AdsManagerTest, FirstInstanceStaysUntilItIsDestroyed) {
    AdsManager* first = Create("AdsManager");
    AdsManager* second = Create("AdsManager2");
    // A second component does not take over while the first one lives.
    EXPECT_EQ(AdsManager::instance(), first);
    // The frame after Destroy lets the removal finish before instance is read again.
    world.GetWorld().Destroy(&first->gameObject());
    world.StepFrames(1);
    EXPECT_EQ(AdsManager::instance(), nullptr);  // a handle, never a dangling pointer
    // The second component is still alive but was not promoted when the first went away. The slot
    // stays empty until another component is created, and that one takes it.
    AdsManager* third = Create("AdsManager3");
    EXPECT_EQ(AdsManager::instance(), third);
    (void)second;
}

}  // namespace
}  // namespace snackboard
