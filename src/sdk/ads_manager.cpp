// AdsManager: one Java call per operation on the SDK's ads object; messages dispatched by exact text.
#include "sdk/ads_manager.h"

#include <vector>

#include "engine/log.h"
#include "sdk/android_manager.h"
#include "sdk/sdk_java.h"

namespace Lumakit {

using snackboard::JavaType;
using snackboard::JavaValue;
using snackboard::Log;
using snackboard::SdkJava;

// Pairs each text with a pointer to a member, not with a function, so the lookup reads whatever
// callback the component holds when the message arrives. A new event needs a text constant, an
// Action member and a row here; without the row Callback drops its text.
const AdsManager::Route AdsManager::kRoutes[] = {
    {SPLASH_REQUEST, &AdsManager::onSplashRequest},
    {SPLASH_LOADED, &AdsManager::onSplashLoaded},
    {SPLASH_FAILED, &AdsManager::onSplashLoadedFailed},
    {SPLASH_IMPRESSION, &AdsManager::onSplashImpression},
    {BANNER_IM, &AdsManager::onBannerImpression},
    {BANNER_CLICK, &AdsManager::onBannerClick},
    {BANNER_FAILED, &AdsManager::onBannerLoadedFailed},
    {INTERSTITIAL_REQUESTING, &AdsManager::onInterstitialRequest},
    {INTERSTITIAL_LOADED, &AdsManager::onInterstitialLoaded},
    {INTERSTITIAL_FAILED, &AdsManager::onInterstitialLoadedFailed},
    {INTERSTITIAL_OPEN, &AdsManager::onInterstitialOpen},
    {INTERSTITIAL_CLOSE, &AdsManager::onInterstitialClose},
    {INTERSTITIAL_CLICK, &AdsManager::onInterstitialClick},
    {REWARD_REQUESTING, &AdsManager::onRewardRequest},
    {REWARD_LOADED, &AdsManager::onRewardLoaded},
    {REWARD_FAILED, &AdsManager::onRewardLoadFialed},
    {REWARD_OPEN, &AdsManager::onRewardOpen},
    // The SDK has no close callback of its own for rewarded video: a close is an interruption.
    {REWARD_CLOSE, &AdsManager::onRewardInterrupt},
    {REWARD_PLAY_ERROR, &AdsManager::onRewardPlayError},
    {REWARD_COMPLETE, &AdsManager::onRewardComplete},
    {REWARD_CLICK, &AdsManager::onRewardClick},
    {NATIVE_LOADED, &AdsManager::onNativeLoaded},
    {NATIVE_FAILED, &AdsManager::onNativeLoadedFailed},
    {NATIVE_CLICK, &AdsManager::onNativeClick},
    {NATIVE_OPEN, &AdsManager::onNativeOpen},
    {NATIVE_CLOSE, &AdsManager::onNativeClose},
    {INTERSPAGE_LOADED, &AdsManager::onIntersPageLoaded},
    {INTERSPAGE_FAILED, &AdsManager::onIntersPageLoadedFailed},
    {INTERSPAGE_OPEN, &AdsManager::onIntersPageOpen},
    {INTERSPAGE_CLOSE, &AdsManager::onIntersPageClose},
    {INTERSPAGE_CLICK, &AdsManager::onIntersPageClick},
};

// Null before the first Awake on this thread, and again once that component is destroyed.
AdsManager* AdsManager::instance() { return first.Get(); }

void AdsManager::Awake() {
    // A destroyed holder reads as empty, so the next component to awake takes the slot. Later
    // components fetch the Java object below as well, each into its own member.
    if (!first) first = this;
    // Our engine loads one scene per run, so surviving scene changes needs nothing more here.
    AndroidAdsManager = SdkJava::Instance(kJavaClass);
}

// True means the method name is known, even when the text matches no route or no subscriber is
// set; false leaves the message unhandled.
bool AdsManager::HandleMessage(const std::string& method, const std::string& argument) {
    if (method == "Callback") {
        Callback(argument);
    } else if (method == "GetIDCallback") {
        GetIDCallback(argument);
    } else if (method == "ImpressionCallback") {
        ImpressionCallback(argument);
    } else if (method == "AnalyticsCallback") {
        AnalyticsCallback(argument);
    } else if (method == "ReyunAttributionCallback") {
        ReyunAttributionCallback(argument);
    } else if (method == "RewardSecretKeyCallback") {
        RewardSecretKeyCallback(argument);
    } else {
        return false;
    }
    return true;
}

JavaValue AdsManager::Send(const char* method, const std::vector<JavaValue>& args, JavaType returnType) {
    if (!AndroidAdsManager) return {};
    return SdkJava::Bridge().Call(AndroidAdsManager, method, args, returnType);
}

std::string AdsManager::GetIPAddress() { return Send("getRealCountry", {}, JavaType::String).AsString(); }

void AdsManager::Init() {
    Log::Info("初始化广告");
    // Send would skip the call anyway; this check adds the log entry. No callback fires on this
    // path, and isInitAdsSucceed keeps its value.
    if (!AndroidAdsManager) {
        Log::Error("聚合初始化异常");
        return;
    }
    // The outcome is not returned by this call; it arrives as an INIT_SUCCEED or INIT_FAIL
    // message.
    Send("initAds", {AndroidManager::GetCurrentlyActivity()});
}

bool AdsManager::CheckGdprStatus() { return Send("getGDPRStatus", {}, JavaType::Boolean).AsBool(); }

void AdsManager::LoadSplash(bool isTop) { Send("loadSplash", {AndroidManager::GetCurrentlyActivity(), isTop}); }
void AdsManager::ShowSplash() { Send("showSplash", {AndroidManager::GetCurrentlyActivity()}); }
void AdsManager::ShowBanner(bool isTop) { Send("showBanner", {AndroidManager::GetCurrentlyActivity(), isTop}); }
void AdsManager::HideBanenr() { Send("hideBanner", {}); }

// GetCurrentlyActivity is asked on each call, so nothing here holds on to an activity.
bool AdsManager::IsAvailableInterstitial() {
    return Send("hasInterstitial", {AndroidManager::GetCurrentlyActivity()}, JavaType::Boolean).AsBool();
}

void AdsManager::ShowInterstitial(const std::string& scenes) {
    Send("showInterstitial", {AndroidManager::GetCurrentlyActivity(), scenes});
}

bool AdsManager::IsAvailableIntersPage() {
    return Send("hasIntersPage", {AndroidManager::GetCurrentlyActivity()}, JavaType::Boolean).AsBool();
}

void AdsManager::ShowIntersPage(const std::string& scenes) {
    Send("showIntersPage", {AndroidManager::GetCurrentlyActivity(), scenes});
}

bool AdsManager::IsAvailableRewardVideo() {
    return Send("hasRewardVideo", {AndroidManager::GetCurrentlyActivity()}, JavaType::Boolean).AsBool();
}

void AdsManager::ShowRewardVideo(const std::string& scenes) {
    Send("showRewardVideo", {AndroidManager::GetCurrentlyActivity(), scenes});
}

void AdsManager::ShowRewardVideoVerify(const std::string&) {}

void AdsManager::AgreeGDPR(bool isAuthorization) { Send("agreeGDPR", {isAuthorization}); }
void AdsManager::AgreeCOPPA(bool state) { Send("agreeCOPPA", {state}); }
void AdsManager::LoadInterstitialAD() { Send("loadInterstitialAd", {AndroidManager::GetCurrentlyActivity()}); }
void AdsManager::LoadRewardedAD() { Send("loadRewardedAd", {AndroidManager::GetCurrentlyActivity()}); }

void AdsManager::LoadNative(double weight, double height) {
    Send("loadNativeAd", {AndroidManager::GetCurrentlyActivity(), weight, height});
}

bool AdsManager::IsAvailableNative() { return Send("hasNative", {}, JavaType::Boolean).AsBool(); }

void AdsManager::ShowNative(double x, double y) {
    Send("showNativeAd", {AndroidManager::GetCurrentlyActivity(), x, y});
}

void AdsManager::HideNative() { Send("hideNative", {}); }
void AdsManager::SetAdSoundEnable(bool isEnable) { Send("setAdSoundEnable", {isEnable}); }
void AdsManager::SetTopOnChannel(const std::string& channel) { Send("setChannel", {channel}); }
void AdsManager::SetTopOnSupChannel(const std::string& channel) { Send("setSubChannel", {channel}); }
void AdsManager::ShowOpenOrInstallAppDialog() { Send("showOpenOrInstallAppDialog", {}); }
void AdsManager::SetDownloadDialog(bool isShow) { Send("showAppDialog", {isShow}); }
bool AdsManager::IsValidUser() { return Send("isValidUser", {}, JavaType::Boolean).AsBool(); }

void AdsManager::Callback(const std::string& message) {
    if (message.empty()) return;
    if (message == INIT_SUCCEED) {
        // Set before the callback, so a subscriber that asks IsAdsInitSucceed sees the new state.
        isInitAdsSucceed = true;
        if (onInitAdsSucceed) onInitAdsSucceed();
        return;
    }
    if (message == INIT_FAIL) {
        // A failure after a success clears the flag again.
        isInitAdsSucceed = false;
        if (onInitAdsFailed) onInitAdsFailed();
        return;
    }
    for (const Route& route : kRoutes) {
        // Compares whole texts, case included: "REWARD_CLOSE" runs onRewardInterrupt, while the
        // same text with a trailing space matches no row and is ignored. The texts differ from row
        // to row, so row order does not affect the result.
        if (message == route.message) {
            // A copy: the subscriber may replace its own callback while it runs.
            Action callback = this->*route.callback;
            if (callback) callback();
            return;
        }
    }
}

void AdsManager::GetIDCallback(const std::string& id) {
    if (onGetAdvertismentID) onGetAdvertismentID(id);
}

// The text is handed on unparsed; without a subscriber it is only logged.
void AdsManager::ImpressionCallback(const std::string& data) {
    Log::Info("用户级别的数据返回{}", data);
    if (onImpressionDataCallback) onImpressionDataCallback(data);
}

void AdsManager::AnalyticsCallback(const std::string& network) {
    Log::Info("adjustnetwork返回{}", network);
    if (onAnalyticsCallback) onAnalyticsCallback(network);
}

void AdsManager::ReyunAttributionCallback(const std::string& attribution) {
    Log::Info("热云归因数据返回{}", attribution);
    if (onReyunAttributionCallback) onReyunAttributionCallback(attribution);
}

void AdsManager::RewardSecretKeyCallback(const std::string& secretKey) {
    // The key itself stays out of the log, unlike the three payloads above.
    Log::Info("激励密钥返回");
    if (onRewardSecretKeyCallback) onRewardSecretKeyCallback(secretKey);
}

}  // namespace Lumakit
