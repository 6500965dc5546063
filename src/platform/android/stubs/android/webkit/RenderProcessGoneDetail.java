// Compile-only stand-in for the framework class of the same name; the phone has the real one.
package android.webkit;

public abstract class RenderProcessGoneDetail {
    public RenderProcessGoneDetail() {}

    public abstract boolean didCrash();
}
