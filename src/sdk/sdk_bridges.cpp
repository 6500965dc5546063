// Registry entries that unpack the facade's arguments and call the static bridges.
#include "sdk/sdk_bridges.h"

#include "sdk/analytics.h"
#include "sdk/bridge_registry.h"

namespace snackboard {
namespace {

// A missing or non-text argument reads as the empty text, which every bridge operation drops.
std::string TextArg(const BridgeArgs& args, size_t i) {
    return i < args.size() && args[i].is_string() ? args[i].get<std::string>() : std::string();
}

SdkJson JsonArg(const BridgeArgs& args, size_t i) { return i < args.size() ? args[i] : SdkJson(nullptr); }

}  // namespace

void RegisterSdkBridges() {
    using Lumakit::Analytics;
    BridgeClass analytics;
    analytics.Define("InitShuShuSDK", [](const BridgeArgs& a) { Analytics::InitShuShuSDK(TextArg(a, 0)); });
    analytics.Define("SetThinkTrackEvent",
                     [](const BridgeArgs& a) { Analytics::SetThinkTrackEvent(TextArg(a, 0), JsonArg(a, 1)); });
    analytics.Define("SetThinkUser", [](const BridgeArgs& a) { Analytics::SetThinkUser(JsonArg(a, 0)); });
    analytics.Define("SetThinkUserOnce", [](const BridgeArgs& a) { Analytics::SetThinkUserOnce(JsonArg(a, 0)); });
    analytics.Define("SetThinkUserAdd", [](const BridgeArgs& a) { Analytics::SetThinkUserAdd(JsonArg(a, 0)); });
    analytics.Define("SetThinkSuperProperties",
                     [](const BridgeArgs& a) { Analytics::SetThinkSuperProperties(JsonArg(a, 0)); });
    analytics.Define("LogAdjustEvent", [](const BridgeArgs& a) { Analytics::LogAdjustEvent(TextArg(a, 0)); });
    BridgeRegistry::Global().Register("Lumakit.Analytics", std::move(analytics));
}

}  // namespace snackboard
