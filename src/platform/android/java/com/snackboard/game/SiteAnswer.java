// One answer of the packaged page to the WebView: a status line, a type and the body.
package com.snackboard.game;

import java.io.ByteArrayInputStream;
import java.io.InputStream;
import java.util.Collections;
import java.util.Map;

public final class SiteAnswer {
    public final int status;
    public final String reason;
    public final String mimeType;
    // Null for binary files; the WebView then sends no charset.
    public final String encoding;
    public final Map<String, String> headers;
    public final InputStream body;

    private SiteAnswer(int status, String reason, String mimeType, String encoding, InputStream body) {
        this.status = status;
        this.reason = reason;
        this.mimeType = mimeType;
        this.encoding = encoding;
        this.headers = Collections.emptyMap();
        this.body = body;
    }

    static SiteAnswer file(String mimeType, String encoding, InputStream body) {
        return new SiteAnswer(200, "OK", mimeType, encoding, body);
    }

    // Errors stay inside the private origin: a null answer would send the request to the network.
    static SiteAnswer error(int status, String reason) {
        return new SiteAnswer(status, reason, "text/plain", "utf-8", new ByteArrayInputStream(new byte[0]));
    }
}
