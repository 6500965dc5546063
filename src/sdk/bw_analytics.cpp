// BWAnalytics operations: one Java call each on the second analytics object, when it exists.
#include "sdk/bw_analytics.h"

#include <vector>

#include "engine/world_context.h"
#include "sdk/sdk_java.h"

namespace Brightwell {

using snackboard::JavaObject;
using snackboard::JavaType;
using snackboard::JavaValue;
using snackboard::ListJson;
using snackboard::SdkJava;

// Forwards the game's analytics calls to one Java object, looked up through SdkJava. Init returns
// the cached state of the current world and repeats the lookup when the bridge generation has
// changed. Send calls Init first and then makes the Java call, or returns an empty value when
// there is no object. The logging, property and counter operations only pack their arguments for
// Send, so none of them needs an earlier set-up call on the C++ side. InitBWAnalytics also uses
// the cached activity, to fetch the application context for Java.
BWAnalytics::State& BWAnalytics::Init() {
    State& state = snackboard::WorldContext::Current().Get<State>();
    // A fresh State has generation 0 while SdkJava::Generation() starts at 1, so the first call in
    // a world makes the lookup. Later a new Bind changes the number, and objects obtained through
    // the older bridge are replaced before use.
    if (state.generation != SdkJava::Generation()) {
        state = State{};
        // Stored even if the lookups below find nothing: a missing class is then not searched for
        // again on every event, only after the generation changes.
        state.generation = SdkJava::Generation();
        state.AnalyitcsInstance = SdkJava::Instance(kJavaClass);
        state.currentlyActivity = SdkJava::PlayerActivity();
    }
    return state;
}

JavaValue BWAnalytics::Send(const char* method, const std::vector<JavaValue>& args, JavaType returnType) {
    // Going through Init on each call, rather than keeping the object, is what lets a rebinding
    // take effect at the next event.
    const JavaObject& object = Init().AnalyitcsInstance;
    if (!object) return {};
    return SdkJava::Bridge().Call(object, method, args, returnType);
}

void BWAnalytics::InitBWAnalytics(const std::string& appName, const std::string& appId, const std::string& url) {
    State& state = Init();
    // Send would drop the call anyway; leaving here also spares the getApplicationContext call.
    if (!state.AnalyitcsInstance) return;
    JavaObject context;
    if (state.currentlyActivity) {
        context =
            SdkJava::Bridge().Call(state.currentlyActivity, "getApplicationContext", {}, JavaType::Object).AsObject();
    }
    // Without an activity the context stays a null object, and the Java call is still made with
    // it.
    Send("initThinkingData", {context, appName, appId, url});
}

void BWAnalytics::LogLaunchWithType(const std::string& type, const std::string& reason, const SdkJson& args) {
    // An empty list still fills its place as an empty text, so Java gets three arguments either
    // way.
    Send("logLaunchEventWithType", {type, reason, ListJson(args)});
}

void BWAnalytics::LogPageViewBeginEventWithPage(const std::string& page, const SdkJson& args) {
    Send("logPageViewBeginEventWithPage", {page, ListJson(args)});
}

void BWAnalytics::LogPageViewEndEventWithPage(const std::string& page, const SdkJson& args) {
    Send("logPageViewEndEventWithPage", {page, ListJson(args)});
}

void BWAnalytics::LogClickEventWithPage(const std::string& page, const std::string& container,
                                        const std::string& action, const SdkJson& args) {
    Send("logClickEventWithPage", {page, container, action, ListJson(args)});
}

void BWAnalytics::LogShowEventWithPage(const std::string& page, const std::string& container, const std::string& action,
                                       const SdkJson& args) {
    Send("logShowEventWithPage", {page, container, action, ListJson(args)});
}

// The names cross over: this one calls Java's logTaskEventWithPage, while LogTaskEventWithPage
// calls logTaskEventWithPageAds.
void BWAnalytics::LogTaskEventWithPageNew(const std::string& page, const std::string& container,
                                          const std::string& action, bool status, const SdkJson& args) {
    Send("logTaskEventWithPage", {page, container, action, status, ListJson(args)});
}

void BWAnalytics::LogTaskEventWithPage(const std::string& page, const std::string& container, const std::string& action,
                                       bool status, const std::string& args) {
    Send("logTaskEventWithPageAds", {page, container, action, status, args});
}

void BWAnalytics::SetUserProperty(const std::string& userProperty, bool once) {
    // `once` is only handed on; nothing on this side remembers whether the property was set
    // before.
    Send("setUserProperty", {userProperty, once});
}

void BWAnalytics::AddUserProperty(const std::string& userProperty) { Send("addUserProperty", {userProperty}); }
void BWAnalytics::UpdateUserProperty() { Send("updateUserProperty", {}); }
void BWAnalytics::ResetSession() { Send("resetSession", {}); }
void BWAnalytics::IncreaseRewardShowCount() { Send("IncreaseRewardShowCount", {}); }
void BWAnalytics::IncreaseInterstitialShowCount() { Send("increaseInterstitialShowCount", {}); }
void BWAnalytics::IncreaseNativeShowCount() { Send("IncreaseNativeShowCount", {}); }
void BWAnalytics::IncreaseBannerShowCount() { Send("IncreaseBannerShowCount", {}); }
void BWAnalytics::IncreaseSplashShowCount() { Send("IncreaseSplashShowCount", {}); }
void BWAnalytics::InterspageShowCount() {}

void BWAnalytics::UpdateTrackerNetwork(const std::string& network, const std::string& campaign,
                                       const std::string& adGroup, const std::string& creative) {
    Send("updateTrackerNetwork", {network, campaign, adGroup, creative});
}

// The one Send that asks for a result; the others use the default return type, Void.
std::string BWAnalytics::GetDeviceId() { return Send("getDistinctId", {}, JavaType::String).AsString(); }

}  // namespace Brightwell
