// Analytics operations: conditions in order, the argument array, one Java call on the SDK object.
#include "sdk/analytics.h"

#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/world_context.h"
#include "sdk/android_manager.h"
#include "sdk/sdk_java.h"

namespace Lumakit {

using snackboard::JavaObject;
using snackboard::JavaType;
using snackboard::JavaValue;
using snackboard::SdkJava;

namespace {

struct SinkSlot {
    std::shared_ptr<snackboard::AnalyticsSink> sink;
};

void Record(const char* operation, const std::string& name, const SdkJson& properties) {
    const SinkSlot* slot = snackboard::WorldContext::Current().Find<SinkSlot>();
    if (slot && slot->sink) slot->sink->Record(operation, name, properties);
}

// Serves as the record's name where an operation has none of its own: {"a":1,"b":2} gives "a,b".
// An empty object, or JSON that is not an object, gives the empty text.
std::string KeysOf(const SdkJson& dict) {
    std::string names;
    if (!dict.is_object()) return names;
    for (auto it = dict.begin(); it != dict.end(); ++it) {
        if (!names.empty()) names += ",";
        names += it.key();
    }
    return names;
}

JavaValue Call(const JavaObject& object, const char* method, const std::vector<JavaValue>& args,
               JavaType returnType = JavaType::Void) {
    return SdkJava::Bridge().Call(object, method, args, returnType);
}

}  // namespace

Analytics::State& Analytics::Init() {
    State& state = snackboard::WorldContext::Current().Get<State>();
    if (state.generation != SdkJava::Generation()) {
        state = State{};
        state.generation = SdkJava::Generation();
        state.AnalyitcsInstance = SdkJava::Instance(kJavaClass);
        state.FirebaseInstance = JavaObject();
    }
    return state;
}

void Analytics::SetSink(std::shared_ptr<snackboard::AnalyticsSink> sink) {
    snackboard::WorldContext::Current().Get<SinkSlot>().sink = std::move(sink);
}

std::shared_ptr<snackboard::AnalyticsSink> Analytics::GetSink() {
    const SinkSlot* slot = snackboard::WorldContext::Current().Find<SinkSlot>();
    return slot ? slot->sink : nullptr;
}

void Analytics::InitShuShuSDK(const std::string& appId) {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "initThinkingData", {AndroidManager::GetContext(), appId});
}

// Only the name is required: a null `dict` is recorded and sent on too.
void Analytics::SetThinkTrackEvent(const std::string& eventName, const SdkJson& dict) {
    if (eventName.empty()) return;
    Record("SetThinkTrackEvent", eventName, dict);
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "logThinkingDataEvent", {eventName, snackboard::CompactJson(dict)});
}

void Analytics::SetThinkTimeTrackEvent(const std::string& timeEventName) {
    if (timeEventName.empty()) return;
    Record("SetThinkTimeTrackEvent", timeEventName, nullptr);
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "logThinkingDataTimeEvent", {timeEventName});
}

void Analytics::SetThinkUser(const SdkJson& dict) {
    // Null alone is refused. An empty object passes: it is recorded with an empty name and sent.
    if (dict.is_null()) return;
    Record("SetThinkUser", KeysOf(dict), dict);
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "setThinkingDataUserProperty", {snackboard::CompactJson(dict)});
}

void Analytics::SetThinkUserOnce(const SdkJson& dict) {
    if (dict.is_null()) return;
    Record("SetThinkUserOnce", KeysOf(dict), dict);
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "setThinkingDataUserOnce", {snackboard::CompactJson(dict)});
}

void Analytics::SetThinkUserAdd(const SdkJson& dict) {
    if (dict.is_null()) return;
    Record("SetThinkUserAdd", KeysOf(dict), dict);
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "setThinkingDataUserAdd", {snackboard::CompactJson(dict)});
}

void Analytics::DeleteThinkUser() {
    Record("DeleteThinkUser", "", nullptr);
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "deleteThinkingDataUser", {});
}

void Analytics::SetThinkSuperProperties(const SdkJson& dict) {
    if (dict.is_null()) return;
    Record("SetThinkSuperProperties", KeysOf(dict), dict);
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "setThinkingDataUserSuperProperty", {snackboard::CompactJson(dict)});
}

// Takes the name as plain text, not JSON, and passes it on unsplit.
void Analytics::UnsetThinkProperties(const std::string& propertiesName) {
    if (propertiesName.empty()) return;
    Record("UnsetThinkProperties", propertiesName, nullptr);
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "unSetThinkingDataUserSuperProperty", {propertiesName});
}

void Analytics::SetThinkVistorID(const std::string& vistorName) {
    if (vistorName.empty()) return;
    // No Record here: the ids given to this call and to SetThinkLoginID stay out of the sink.
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "setThinkingDataVisitorID", {vistorName});
}

void Analytics::SetThinkLoginID(const std::string& loginID) {
    if (loginID.empty()) return;
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "setThinkingDataUserID", {loginID});
}

void Analytics::SetThinkLogout() {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "setThinkingDataLogout", {});
}

// Empty text when there is no Java object; the caller gets no other sign of it.
std::string Analytics::getThinkDataDistinctId() {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return {};
    return Call(object, "getThinkingDataDistinctId", {}, JavaType::String).AsString();
}

void Analytics::LogAdjustEvent(const std::string& eventToken) {
    if (eventToken.empty()) return;
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "logAdjustEvent", {eventToken});
}

// Checks the token alone; a zero or negative price and an empty currency go through.
void Analytics::LogAdjustRevenueEvent(const std::string& eventToken, double prices, const std::string& currency) {
    if (eventToken.empty()) return;
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "logAdjustRevenueEvent", {eventToken, prices, currency});
}

void Analytics::UploadAdjustUserDataToServer(const std::string& gameObjectName, const std::string& gameObjectFuncName) {
    snackboard::Log::Info("上传Adjust用户信息到服务端:");
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "uploadAdjustUserDataToServer", {gameObjectName, gameObjectFuncName});
}

// An empty text is passed on too; it is not refused as an empty event token is.
void Analytics::SaveAttribution(const std::string& att) {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "setAdjustNetwork", {att});
}

void Analytics::InitReYunSDK(const std::string& appKey, const std::string& channelId) {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "initReyun", {AndroidManager::GetCurrentlyActivity(), appKey, channelId});
}

std::string Analytics::GetReyunID() {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return {};
    return Call(object, "getRenYunId", {}, JavaType::String).AsString();
}

void Analytics::LogReYunEvent(const std::string& eventToken) {
    if (eventToken.empty()) return;
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "setTrackingEvent", {eventToken});
}

// `revenue` is already a text and is not checked or parsed as a number.
void Analytics::LogReYunEventLTV(const std::string& eventName, const std::string& revenue) {
    if (eventName.empty()) return;
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "setReYunEvent", {eventName, revenue});
}

void Analytics::LogReYunRevenueEvent(const std::string& transitionID, double prices, const std::string& currency,
                                     const std::string& payType) {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    // The order differs from the parameters: ("t1", 4.5, "USD", "card") goes out as "t1", "card",
    // "USD", 4.5. Keeping the C++ order here would put the price where the pay type now goes.
    Call(object, "logReYunRevenue", {transitionID, payType, currency, prices});
}

void Analytics::LogReYunRegisterEvent(const std::string& account) {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "logReYunRegister", {account});
}

// No test for an empty name, so one is sent as it is.
void Analytics::LogToBWKeyAction(const std::string& eventName) {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return;
    Call(object, "logBWAction", {eventName});
}

void Analytics::LogFirebaseEvent(const std::string& eventName, const SdkJson& dict) {
    const JavaObject& firebase = Init().FirebaseInstance;
    if (!firebase) return;
    Call(firebase, "logFirebaseEvent", {eventName, snackboard::CompactJson(dict)});
}

// Needs a context besides the object, as do the two lookups below. Each call asks Java anew, since
// the answer is not kept.
std::string Analytics::GetAndroidOAID() {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return {};
    return Call(object, "getAndroidOAID", {AndroidManager::GetContext()}, JavaType::String).AsString();
}

std::string Analytics::GetAndroidIMEI() {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return {};
    return Call(object, "getAndroidIMEI", {AndroidManager::GetContext()}, JavaType::String).AsString();
}

std::string Analytics::GetAndroidId() {
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return {};
    return Call(object, "getAndroidId", {AndroidManager::GetContext()}, JavaType::String).AsString();
}

}  // namespace Lumakit
