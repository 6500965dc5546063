// The engine's Java player class: it holds the host activity and is the door Java messages come in by.
#pragma once

namespace snackboard {

// Dotted name of the class the Android front end ships with the game.
inline constexpr const char* kJavaPlayerClass = "com.snackboard.engine.GamePlayer";
// Static field holding the running activity.
inline constexpr const char* kJavaPlayerActivityField = "currentActivity";
// Static native void sendMessage(String objectName, String methodName, String message): any Java
// thread may call it; the text reaches the named scene object's method at the next frame.
inline constexpr const char* kJavaPlayerSendMessage = "sendMessage";

}  // namespace snackboard
