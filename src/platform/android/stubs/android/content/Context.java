// Compile-only stand-in for the framework class of the same name; the phone has the real one.
package android.content;

import android.content.res.AssetManager;

public abstract class Context {
    public Context() {}

    public abstract AssetManager getAssets();
}
