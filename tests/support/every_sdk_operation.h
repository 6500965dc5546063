// Every operation of the ads and BWAnalytics bridges called once, in the order their bridge tests list the Java calls.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sdk/ads_manager.h"
#include "sdk/bw_analytics.h"

namespace snackboard::testing {

// What the Java side answers to the ads queries.
struct AdsAnswers {
    // Left at its defaults, the struct expects an empty country and false from each query; a test
    // sets only the answers its Java side gives differently.
    std::string country;
    bool gdpr = false;
    bool interstitial = false;
    bool intersPage = false;
    bool rewardVideo = false;
    bool native = false;
    bool validUser = false;
};

// Queries are checked in place with EXPECT, so a wrong answer is reported and the remaining calls
// are still made. A caller comparing the recorded Java calls depends on this order, so a call
// added or moved here changes its expected list too.
inline void CallEveryAdsOperation(Lumakit::AdsManager& ads, const AdsAnswers& answers) {
    EXPECT_EQ(ads.GetIPAddress(), answers.country);
    ads.Init();
    EXPECT_EQ(ads.CheckGdprStatus(), answers.gdpr);
    ads.LoadSplash(true);
    ads.ShowSplash();
    ads.ShowBanner(false);
    ads.HideBanenr();
    EXPECT_EQ(ads.IsAvailableInterstitial(), answers.interstitial);
    ads.ShowInterstitial("level_end");
    EXPECT_EQ(ads.IsAvailableIntersPage(), answers.intersPage);
    ads.ShowIntersPage("pause");
    EXPECT_EQ(ads.IsAvailableRewardVideo(), answers.rewardVideo);
    ads.ShowRewardVideo("double_coins");
    ads.ShowRewardVideoVerify("custom");
    EXPECT_EQ(ads.GetIOSIDFA(), "");  // no Java call on Android
    ads.AgreeGDPR(true);
    ads.AgreeCOPPA(false);
    ads.LoadInterstitialAD();
    ads.LoadRewardedAD();
    // The fraction here and the negative value in ShowNative would expose a conversion that rounds
    // to whole numbers or drops the sign.
    ads.LoadNative(320.0, 50.5);
    EXPECT_EQ(ads.IsAvailableNative(), answers.native);
    ads.ShowNative(12.0, -3.5);
    ads.HideNative();
    ads.SetAdSoundEnable(true);
    ads.SetTopOnChannel("huawei");
    ads.SetTopOnSupChannel("sub7");
    ads.ShowOpenOrInstallAppDialog();
    ads.SetDownloadDialog(false);
    EXPECT_EQ(ads.IsValidUser(), answers.validUser);
}

// Lists go in as [1,"two",true], missing and empty ones as the empty text.
inline void CallEveryBWAnalyticsOperation(const std::string& deviceId) {
    using Brightwell::BWAnalytics;
    SdkJson list = SdkJson::array({1, "two", true});
    // The .invalid top-level domain is reserved and never resolves, so this address can reach no
    // real host.
    BWAnalytics::InitBWAnalytics("Snackboard", "app-1", "https://collect.invalid");
    BWAnalytics::LogLaunchWithType("cold", "icon", list);
    BWAnalytics::LogPageViewBeginEventWithPage("home", nullptr);
    BWAnalytics::LogPageViewEndEventWithPage("home", SdkJson::array());
    BWAnalytics::LogClickEventWithPage("home", "bar", "buy", list);
    BWAnalytics::LogShowEventWithPage("home", "bar", "show", nullptr);
    BWAnalytics::LogTaskEventWithPageNew("home", "task", "done", true, list);
    // Takes its list as finished text, unlike the call above, which takes a JSON value. "[raw]" is
    // not valid JSON, so it can only arrive unchanged if nobody parses it.
    BWAnalytics::LogTaskEventWithPage("home", "task", "ads", false, "[raw]");
    BWAnalytics::SetUserProperty(R"({"a":1})", true);
    BWAnalytics::AddUserProperty(R"({"b":2})");
    BWAnalytics::UpdateUserProperty();
    BWAnalytics::ResetSession();
    BWAnalytics::IncreaseRewardShowCount();
    BWAnalytics::IncreaseInterstitialShowCount();
    BWAnalytics::IncreaseNativeShowCount();
    BWAnalytics::IncreaseBannerShowCount();
    BWAnalytics::IncreaseSplashShowCount();
    BWAnalytics::InterspageShowCount();
    BWAnalytics::UpdateTrackerNetwork("net", "camp", "group", "crea");
    // The caller passes the id its Java side is set up to return; an empty string expects an empty
    // id.
    EXPECT_EQ(BWAnalytics::GetDeviceId(), deviceId);
}

}  // namespace snackboard::testing
