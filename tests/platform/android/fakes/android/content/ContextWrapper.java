// Runtime stand-in for the framework class, recording what the activity does with it.
package android.content;

import android.content.res.AssetManager;
import java.util.ArrayList;
import java.util.List;

public class ContextWrapper extends Context {
    public static final AssetManager ASSETS = new AssetManager();
    public final List<Intent> started = new ArrayList<>();
    public boolean noActivityForIntents;

    public ContextWrapper(Context base) {}

    @Override
    public AssetManager getAssets() { return ASSETS; }

    public void startActivity(Intent intent) {
        if (noActivityForIntents) throw new ActivityNotFoundException();
        started.add(intent);
    }
}
