// Stand-in of the activity type; its application context is one Application for the run.
package android.app;

import android.content.Context;

public class Activity extends Context {
    private static final Application APPLICATION = new Application();

    @Override
    public Context getApplicationContext() {
        return APPLICATION;
    }
}
