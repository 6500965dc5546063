// Runtime stand-in for the framework class, recording what the activity does with it.
package android.app;

import android.os.Bundle;
import android.view.ContextThemeWrapper;
import android.view.View;

public class Activity extends ContextThemeWrapper {
    public View content;
    public int recreated;

    protected void onCreate(Bundle savedInstanceState) {}

    protected void onResume() {}

    protected void onPause() {}

    protected void onDestroy() {}

    public void onWindowFocusChanged(boolean hasFocus) {}

    public void setContentView(View view) { content = view; }

    public void recreate() { recreated++; }
}
