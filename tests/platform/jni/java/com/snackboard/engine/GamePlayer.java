// Stand-in of the engine's player class: the running activity and the native door for messages.
package com.snackboard.engine;

import android.app.Activity;

public final class GamePlayer {
    public static Activity currentActivity = new GameActivity();

    // Registered by the native bridge; any thread may call it.
    public static native void sendMessage(String objectName, String methodName, String message);

    private GamePlayer() {}
}
