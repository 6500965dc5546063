// Runtime stand-in for the framework class, recording what the activity does with it.
package android.webkit;

import android.net.Uri;

public interface WebResourceRequest {
    Uri getUrl();

    String getMethod();
}
