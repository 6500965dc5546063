// Compile-only stand-in for the framework class of the same name; the phone has the real one.
package android.widget;

import android.view.ViewGroup;

public class AbsoluteLayout extends ViewGroup {
    public AbsoluteLayout(android.content.Context context) { super(context); }
}
