// Compile-only stand-in for the framework class of the same name; the phone has the real one.
package android.webkit;

import android.net.Uri;

public interface WebResourceRequest {
    Uri getUrl();

    String getMethod();
}
