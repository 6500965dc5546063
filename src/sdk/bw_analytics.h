// BWAnalytics: the game side of the native SDK's second analytics object (pages, clicks, tasks, show counts).
#pragma once

#include <string>
#include <vector>

#include "engine/java_value.h"
#include "sdk/sdk_json.h"

namespace Brightwell {

using snackboard::SdkJson;

// Static. Without the Java object every operation does nothing (GetDeviceId gives the empty text).
// A list argument goes to Java as its JSON array text, or as the empty text when missing or empty.
class BWAnalytics {
public:
    static constexpr const char* kJavaClass = "com.moxel.analytics.thinking.ThinkingManager";

    static void InitBWAnalytics(const std::string& appName, const std::string& appId, const std::string& url);
    static void LogLaunchWithType(const std::string& type, const std::string& reason, const SdkJson& args);
    static void LogPageViewBeginEventWithPage(const std::string& page, const SdkJson& args);
    static void LogPageViewEndEventWithPage(const std::string& page, const SdkJson& args);
    static void LogClickEventWithPage(const std::string& page, const std::string& container, const std::string& action,
                                      const SdkJson& args);
    static void LogShowEventWithPage(const std::string& page, const std::string& container, const std::string& action,
                                     const SdkJson& args);
    static void LogTaskEventWithPageNew(const std::string& page, const std::string& container,
                                        const std::string& action, bool status, const SdkJson& args);
    // Here `args` is a text, passed on unchanged.
    static void LogTaskEventWithPage(const std::string& page, const std::string& container, const std::string& action,
                                     bool status, const std::string& args);
    static void SetUserProperty(const std::string& userProperty, bool once);
    static void AddUserProperty(const std::string& userProperty);
    static void UpdateUserProperty();
    static void ResetSession();
    static void IncreaseRewardShowCount();
    static void IncreaseInterstitialShowCount();
    static void IncreaseNativeShowCount();
    static void IncreaseBannerShowCount();
    static void IncreaseSplashShowCount();
    static void InterspageShowCount();
    static void UpdateTrackerNetwork(const std::string& network, const std::string& campaign,
                                     const std::string& adGroup, const std::string& creative);
    static std::string GetDeviceId();

private:
    struct State {
        uint64_t generation = 0;
        snackboard::JavaObject AnalyitcsInstance;
        snackboard::JavaObject currentlyActivity;
    };
    static State& Init();
    static snackboard::JavaValue Send(const char* method, const std::vector<snackboard::JavaValue>& args,
                                      snackboard::JavaType returnType = snackboard::JavaType::Void);
};

}  // namespace Brightwell
