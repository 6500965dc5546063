// Stand-in of the application context.
package android.app;

import android.content.Context;

public class Application extends Context {
    @Override
    public Context getApplicationContext() {
        return this;
    }
}
