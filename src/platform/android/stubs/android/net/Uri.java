// Compile-only stand-in for the framework class of the same name; the phone has the real one.
package android.net;

public abstract class Uri {
    private Uri() {}

    public static Uri parse(String uriString) { throw new RuntimeException("Stub!"); }

    public abstract String getScheme();

    public abstract String getHost();

    public abstract String getPath();
}
