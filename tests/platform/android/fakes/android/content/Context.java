// Runtime stand-in for the framework class, recording what the activity does with it.
package android.content;

import android.content.res.AssetManager;

public abstract class Context {
    public abstract AssetManager getAssets();
}
