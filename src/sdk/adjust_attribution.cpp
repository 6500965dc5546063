// Attribution hand-off into both analytics bridges, in the order the SDK's dashboards expect.
#include "sdk/adjust_attribution.h"

#include "engine/log.h"
#include "sdk/analytics.h"
#include "sdk/bw_analytics.h"
#include "sdk/sdk_java.h"

namespace Lumakit {

using snackboard::SdkJson;

namespace {

// Turns the attribution client's JSON into a struct of texts and spreads it over two analytics
// bridges: user properties and tracker network to BWAnalytics, profile values to Analytics. A
// change sends everything in one pass, with the source values last; a client start pokes one Java
// class and sends the attribution id if it is known, in the same JSON shape the change hook uses.
// Fields are read through one lenient lookup, so odd input becomes empty text, not an exception.
std::string TextField(const SdkJson& json, const char* key) {
    if (!json.is_object()) return {};
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

std::string AttributionIdProperty(const std::string& adid) {
    SdkJson property = SdkJson::object();
    property["attribution_id"] = adid;
    return snackboard::CompactJson(property);
}

}  // namespace

// Input that is not a JSON object gives eight empty fields, not an error.
AdjustAttribution AdjustAttribution::FromJson(const SdkJson& json) {
    AdjustAttribution a;
    a.adid = TextField(json, "adid");
    a.network = TextField(json, "network");
    a.adgroup = TextField(json, "adgroup");
    a.campaign = TextField(json, "campaign");
    a.creative = TextField(json, "creative");
    a.clickLabel = TextField(json, "clickLabel");
    a.trackerName = TextField(json, "trackerName");
    a.trackerToken = TextField(json, "trackerToken");
    return a;
}

void AdjustAttributionHooks::OnAttributionChanged(const AdjustAttribution& a, const std::string& overwriteTracker) {
    snackboard::Log::Error("归因回传：{}", a.network);
    SdkJson all = SdkJson::object();
    all["adid"] = a.adid;
    all["network"] = a.network;
    all["adgroup"] = a.adgroup;
    all["campaign"] = a.campaign;
    all["creative"] = a.creative;
    all["clickLabel"] = a.clickLabel;
    all["trackerName"] = a.trackerName;
    all["trackerToken"] = a.trackerToken;

    Brightwell::BWAnalytics::SetUserProperty(AttributionIdProperty(a.adid), false);
    Analytics::SaveAttribution(a.adid);
    Analytics::SetThinkUserOnce(all);
    Brightwell::BWAnalytics::UpdateTrackerNetwork(a.network, a.campaign, a.adgroup, a.creative);

    // These four values go through SetThinkUser, while the full set above goes through
    // SetThinkUserOnce.
    SdkJson adjust = SdkJson::object();
    adjust["adjust_network"] = a.network;
    adjust["adjust_canpaign"] = a.campaign;
    adjust["adjust_adgroup"] = a.adgroup;
    adjust["adjust_creative"] = a.creative;
    Analytics::SetThinkUser(adjust);

    // The start tracker outranks the reported one: with `overwriteTracker` "t1", both
    // USER_ONCE_SOURCE and USER_SOURCE become "t1", and this step sends neither trackerName nor
    // USER_CAMPAIGN.
    if (overwriteTracker.empty()) {
        SdkJson source = SdkJson::object();
        source["USER_CAMPAIGN"] = a.campaign;
        source["USER_SOURCE"] = a.trackerName;
        Analytics::SetThinkUser(source);
    } else {
        SdkJson once = SdkJson::object();
        once["USER_ONCE_SOURCE"] = overwriteTracker;
        Analytics::SetThinkUserOnce(once);
        SdkJson source = SdkJson::object();
        source["USER_SOURCE"] = overwriteTracker;
        Analytics::SetThinkUser(source);
    }
}

void AdjustAttributionHooks::OnClientStarted(const std::string& adid) {
    snackboard::JavaBridge& java = snackboard::SdkJava::Bridge();
    // When the class is absent the call is skipped and the id below is still sent.
    if (auto cls = java.FindClass("com.moxel.analytics.AdjustAdImpressionData")) {
        java.CallStatic(*cls, "updateAdImpressionData");
    }
    if (!adid.empty()) Brightwell::BWAnalytics::SetUserProperty(AttributionIdProperty(adid), false);
}

}  // namespace Lumakit
