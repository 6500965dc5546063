// Compile-only stand-in for the framework class of the same name; the phone has the real one.
package android.os;

public final class Bundle extends BaseBundle {
    public Bundle() { throw new RuntimeException("Stub!"); }
}
