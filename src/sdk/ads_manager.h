// AdsManager: the scene component in front of the native advertising SDK; its messages become callbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/java_value.h"
#include "engine/ref.h"
#include "engine/world_ref.h"

namespace Lumakit {

// The SDK answers by sending texts to this component's scene object, addressed by method name
// ("Callback", "GetIDCallback", "ImpressionCallback", "AnalyticsCallback", "ReyunAttributionCallback",
// "RewardSecretKeyCallback"). Without the Java object every operation does nothing and the queries
// give false or the empty text.
class AdsManager : public snackboard::Behaviour<AdsManager> {
public:
    using Action = std::function<void()>;
    using TextAction = std::function<void(const std::string&)>;
    // Awake looks the Java object up by this full name, package included.
    static constexpr const char* kJavaClass = "com.moxel.ads.AdsManager";

    // The first AdsManager created; later ones do not replace it while it lives.
    static AdsManager* instance();

    // Receives the argument of the "GetIDCallback" message. It may stay unset: each callback
    // member is tested before it is called.
    TextAction onGetAdvertismentID;
    // False until INIT_SUCCEED arrives; INIT_FAIL sets it back to false.
    bool isInitAdsSucceed = false;
    // Filled by Awake and empty before it. Send tests it before each call, and Init tests it once
    // more in order to log.
    snackboard::JavaObject AndroidAdsManager;

    // Fired straight from Callback, not through kRoutes, because these two messages first update
    // isInitAdsSucceed.
    Action onInitAdsSucceed, onInitAdsFailed;
    // The members from here to onRewardComplete are reached by pointer from kRoutes. Each holds
    // one subscriber: assigning a new one replaces the old, it does not add.
    Action onSplashRequest, onSplashLoadedFailed, onSplashLoaded, onSplashImpression;
    Action onBannerImpression, onBannerLoadedFailed, onBannerClick;
    Action onInterstitialRequest, onInterstitialLoaded, onInterstitialLoadedFailed, onInterstitialClick,
        onInterstitialOpen, onInterstitialClose;
    Action onIntersPageLoaded, onIntersPageLoadedFailed, onIntersPageClick, onIntersPageOpen, onIntersPageClose;
    Action onNativeLoaded, onNativeLoadedFailed, onNativeClick, onNativeOpen, onNativeClose;
    // REWARD_CLOSE fires onRewardInterrupt and REWARD_COMPLETE fires onRewardComplete; they are
    // separate messages, and no state here links one to the other.
    Action onRewardRequest, onRewardLoaded, onRewardLoadFialed, onRewardOpen, onRewardClick, onRewardPlayError,
        onRewardInterrupt, onRewardComplete;

    // These take the message argument as it came; the class neither parses nor stores it.
    TextAction onImpressionDataCallback;
    TextAction onAnalyticsCallback;
    TextAction onReyunAttributionCallback;
    TextAction onRewardSecretKeyCallback;

    void Awake() override;
    // Returns false for a method name outside the six listed above the class.
    bool HandleMessage(const std::string& method, const std::string& argument) override;

    bool IsAdsInitSucceed() const { return isInitAdsSucceed; }
    // The text comes from the Java method `getRealCountry`.
    std::string GetIPAddress();
    void Init();
    // Also false when there is no Java object, so false alone does not tell the two cases apart.
    bool CheckGdprStatus();
    void LoadSplash(bool isTop);
    void ShowSplash();
    void ShowBanner(bool isTop);
    void HideBanenr();
    // Asks Java on each call and keeps no answer. ShowInterstitial does not check it, so a caller
    // that cares asks first.
    bool IsAvailableInterstitial();
    void ShowInterstitial(const std::string& scenes);
    bool IsAvailableIntersPage();
    void ShowIntersPage(const std::string& scenes);
    bool IsAvailableRewardVideo();
    void ShowRewardVideo(const std::string& scenes);
    void ShowRewardVideoVerify(const std::string& customString);
    std::string GetIOSIDFA() const { return {}; }
    void AgreeGDPR(bool isAuthorization);
    void AgreeCOPPA(bool state);
    void LoadInterstitialAD();
    void LoadRewardedAD();
    void LoadNative(double weight, double height);
    bool IsAvailableNative();
    void ShowNative(double x, double y);
    void HideNative();
    void SetAdSoundEnable(bool isEnable);
    void SetTopOnChannel(const std::string& channel);
    void SetTopOnSupChannel(const std::string& channel);
    void ShowOpenOrInstallAppDialog();
    void SetDownloadDialog(bool isShow);
    bool IsValidUser();

    // Message entry points.
    void Callback(const std::string& message);
    void ImpressionCallback(const std::string& data);
    void AnalyticsCallback(const std::string& network);
    void ReyunAttributionCallback(const std::string& attribution);
    void RewardSecretKeyCallback(const std::string& secretKey);

private:
    void GetIDCallback(const std::string& id);
    snackboard::JavaValue Send(const char* method, const std::vector<snackboard::JavaValue>& args,
                               snackboard::JavaType returnType = snackboard::JavaType::Void);

    // These texts are the contract with the Java side and are compared whole, so changing a value
    // on one side cuts its callback off.
    static constexpr const char* INIT_SUCCEED = "INIT_SUCCEED";
    static constexpr const char* INIT_FAIL = "INIT_FAIL";
    static constexpr const char* NEED_SHOW_GDPR = "NEED_SHOW_GDPR";
    static constexpr const char* SPLASH_REQUEST = "SPLASH_REQUEST";
    static constexpr const char* SPLASH_LOADED = "SPLASH_LOADED";
    static constexpr const char* SPLASH_FAILED = "SPLASH_FAILED";
    static constexpr const char* SPLASH_IMPRESSION = "SPLASH_IMPRESSION";
    // The value is the longer BANNER_IMPRESSION; the text that arrives counts, not the constant's
    // name.
    static constexpr const char* BANNER_IM = "BANNER_IMPRESSION";
    static constexpr const char* BANNER_CLICK = "BANNER_CLICK";
    static constexpr const char* BANNER_FAILED = "BANNER_FAILED";
    static constexpr const char* INTERSTITIAL_REQUESTING = "INTERSTITIAL_REQUESTING";
    static constexpr const char* INTERSTITIAL_LOADED = "INTERSTITIAL_LOADED";
    static constexpr const char* INTERSTITIAL_FAILED = "INTERSTITIAL_FAILED";
    static constexpr const char* INTERSTITIAL_OPEN = "INTERSTITIAL_OPEN";
    static constexpr const char* INTERSTITIAL_CLOSE = "INTERSTITIAL_CLOSE";
    static constexpr const char* INTERSTITIAL_CLICK = "INTERSTITIAL_CLICK";
    static constexpr const char* REWARD_REQUESTING = "REWARD_REQUESTING";
    static constexpr const char* REWARD_LOADED = "REWARD_LOADED";
    static constexpr const char* REWARD_FAILED = "REWARD_FAILED";
    static constexpr const char* REWARD_OPEN = "REWARD_OPEN";
    static constexpr const char* REWARD_CLOSE = "REWARD_CLOSE";
    static constexpr const char* REWARD_PLAY_ERROR = "REWARD_PLAY_ERROR";
    static constexpr const char* REWARD_COMPLETE = "REWARD_COMPLETE";
    static constexpr const char* REWARD_CLICK = "REWARD_CLICK";
    static constexpr const char* NATIVE_LOADED = "NATIVE_LOADED";
    static constexpr const char* NATIVE_FAILED = "NATIVE_FAILED";
    static constexpr const char* NATIVE_CLICK = "NATIVE_CLICK";
    static constexpr const char* NATIVE_OPEN = "NATIVE_OPEN";
    static constexpr const char* NATIVE_CLOSE = "NATIVE_CLOSE";
    static constexpr const char* INTERSPAGE_LOADED = "INTERSPAGE_LOADED";
    static constexpr const char* INTERSPAGE_FAILED = "INTERSPAGE_FAILED";
    static constexpr const char* INTERSPAGE_OPEN = "INTERSPAGE_OPEN";
    static constexpr const char* INTERSPAGE_CLOSE = "INTERSPAGE_CLOSE";
    static constexpr const char* INTERSPAGE_CLICK = "INTERSPAGE_CLICK";

    struct Route {
        const char* message;
        // Names which Action to run without naming a component; Callback binds it to one with
        // `this->*`.
        Action AdsManager::*callback;
    };
    // Shared by all components, since it holds no per-component state. Declared without a size, so
    // adding a row to the definition changes nothing here.
    static const Route kRoutes[];

    // The current world's; a handle, so a destroyed first instance reads as empty instead of
    // dangling.
    static constexpr snackboard::WorldRef<AdsManager> first{};
};

}  // namespace Lumakit
