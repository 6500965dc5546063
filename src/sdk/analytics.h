// Analytics: the game side of the native SDK's main analytics object (ThinkingData, Adjust, ReYun, device ids).
#pragma once

#include <memory>
#include <string>

#include "engine/java_value.h"
#include "sdk/analytics_sink.h"
#include "sdk/sdk_json.h"

namespace Lumakit {

using snackboard::SdkJson;

// Static, like the SDK object it fronts. Each operation checks its conditions (name or dictionary
// first, the Java object second) and makes one synchronous Java call; when a condition fails it
// does nothing, and a text result is then the empty text. A dictionary argument that is JSON null
// counts as missing.
class Analytics {
public:
    static constexpr const char* kJavaClass = "com.moxel.analytics.Analytics";

    static void InitShuShuSDK(const std::string& appId);
    static void SetThinkTrackEvent(const std::string& eventName, const SdkJson& dict);
    static void SetThinkTimeTrackEvent(const std::string& timeEventName);
    static void SetThinkUser(const SdkJson& dict);
    static void SetThinkUserOnce(const SdkJson& dict);
    static void SetThinkUserAdd(const SdkJson& dict);
    static void DeleteThinkUser();
    static void SetThinkSuperProperties(const SdkJson& dict);
    static void UnsetThinkProperties(const std::string& propertiesName);
    static void SetThinkVistorID(const std::string& vistorName);
    static void SetThinkLoginID(const std::string& loginID);
    static void SetThinkLogout();
    static std::string getThinkDataDistinctId();
    static void LogAdjustEvent(const std::string& eventToken);
    static void LogAdjustRevenueEvent(const std::string& eventToken, double prices, const std::string& currency);
    static void UploadAdjustUserDataToServer(const std::string& gameObjectName, const std::string& gameObjectFuncName);
    static void SaveAttribution(const std::string& att);
    static void InitReYunSDK(const std::string& appKey, const std::string& channelId);
    static std::string GetReyunID();
    static void LogReYunEvent(const std::string& eventToken);
    static void LogReYunEventLTV(const std::string& eventName, const std::string& revenue);
    // Java receives transaction id, pay type, currency, price: not this parameter order.
    static void LogReYunRevenueEvent(const std::string& transitionID, double prices, const std::string& currency,
                                     const std::string& payType);
    static void LogReYunRegisterEvent(const std::string& account);
    static void LogToBWKeyAction(const std::string& eventName);
    static void LogFirebaseEvent(const std::string& eventName, const SdkJson& dict);
    static std::string GetAndroidOAID();
    static std::string GetAndroidIMEI();
    static std::string GetAndroidId();

    // Desktop: events, user properties and super properties also go here (never identities).
    static void SetSink(std::shared_ptr<snackboard::AnalyticsSink> sink);
    static std::shared_ptr<snackboard::AnalyticsSink> GetSink();

private:
    struct State {
        uint64_t generation = 0;
        snackboard::JavaObject AnalyitcsInstance;
        snackboard::JavaObject FirebaseInstance;
    };
    static State& Init();
};

}  // namespace Lumakit
