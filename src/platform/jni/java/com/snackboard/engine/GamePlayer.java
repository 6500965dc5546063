// The engine's player class on Android: the running activity for native calls, and the door for messages to scene objects.
package com.snackboard.engine;

import android.app.Activity;

public final class GamePlayer {
    // Set by the game's activity when it is created, before the native side starts.
    public static volatile Activity currentActivity;

    // Implemented by the native bridge; safe from any thread. The text reaches the method
    // methodName of the scene object objectName at the start of the next frame.
    public static native void sendMessage(String objectName, String methodName, String message);

    private GamePlayer() {}
}
