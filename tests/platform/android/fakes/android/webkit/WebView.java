// Runtime stand-in for the framework class, recording what the activity does with it.
package android.webkit;

import android.content.Context;
import android.view.View;
import java.util.ArrayList;
import java.util.List;

public class WebView extends View {
    public final WebSettings settings = new WebSettings();
    public final List<String> calls = new ArrayList<>();
    public WebViewClient client;
    public String url;

    public WebView(Context context) { super(context); }

    public WebSettings getSettings() { return settings; }

    public void setWebViewClient(WebViewClient client) { this.client = client; }

    public void loadUrl(String url) { this.url = url; }

    public void onPause() { calls.add("onPause"); }

    public void onResume() { calls.add("onResume"); }

    public void pauseTimers() { calls.add("pauseTimers"); }

    public void resumeTimers() { calls.add("resumeTimers"); }

    public void destroy() { calls.add("destroy"); }
}
