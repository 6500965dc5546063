// What the Android activity does at start, for the tests: it makes itself the player's current activity.
package com.snackboard.standin;

import com.snackboard.engine.GameActivity;
import com.snackboard.engine.GamePlayer;

public final class Host {
    private Host() {}

    public static void launch() {
        GamePlayer.currentActivity = new GameActivity();
    }
}
