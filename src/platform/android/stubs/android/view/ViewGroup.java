// Compile-only stand-in for the framework class of the same name; the phone has the real one.
package android.view;

public abstract class ViewGroup extends View {
    public ViewGroup(android.content.Context context) { super(context); }
}
