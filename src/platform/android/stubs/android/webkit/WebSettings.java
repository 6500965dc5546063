// Compile-only stand-in for the framework class of the same name; the phone has the real one.
package android.webkit;

public abstract class WebSettings {
    public WebSettings() {}

    public abstract void setJavaScriptEnabled(boolean flag);

    public abstract void setDomStorageEnabled(boolean flag);

    public abstract void setAllowFileAccess(boolean allow);

    public abstract void setAllowContentAccess(boolean allow);
}
