// Registers the native SDK bridges under the names the game's facades resolve at call time.
#pragma once

namespace snackboard {

// "Lumakit.Analytics": InitShuShuSDK, SetThinkTrackEvent, SetThinkUser, SetThinkUserOnce,
// SetThinkUserAdd, SetThinkSuperProperties, LogAdjustEvent. Safe to call more than once.
void RegisterSdkBridges();

}  // namespace snackboard
