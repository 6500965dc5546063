// Compile-only stand-in for the framework class of the same name; the phone has the real one.
package android.os;

public class BaseBundle {
    BaseBundle() {}
}
