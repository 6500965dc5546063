// Runtime stand-in for the framework class, recording what the activity does with it.
package android.webkit;

public class WebSettings {
    // The framework's defaults, so a setting the activity forgets shows.
    public boolean javaScript = false;
    public boolean domStorage = false;
    public boolean fileAccess = true;
    public boolean contentAccess = true;

    public void setJavaScriptEnabled(boolean flag) { javaScript = flag; }

    public void setDomStorageEnabled(boolean flag) { domStorage = flag; }

    public void setAllowFileAccess(boolean allow) { fileAccess = allow; }

    public void setAllowContentAccess(boolean allow) { contentAccess = allow; }
}
