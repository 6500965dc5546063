// Compile-only stand-in for the framework class of the same name; the phone has the real one.
package android.content;

public class ActivityNotFoundException extends RuntimeException {
    public ActivityNotFoundException() { throw new RuntimeException("Stub!"); }
}
