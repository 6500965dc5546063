// Runtime stand-in for the framework class, recording what the activity does with it.
package android.webkit;

public abstract class RenderProcessGoneDetail {
    public abstract boolean didCrash();
}
