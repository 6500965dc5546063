// The activity's wiring on a JVM, against recording stand-ins of the framework: what the WebView
// is allowed, what answers its requests and the service worker's, where links go, and the lifecycle.
package com.snackboard.game;

import android.content.ContextWrapper;
import android.content.Intent;
import android.net.Uri;
import android.webkit.RenderProcessGoneDetail;
import android.webkit.ServiceWorkerController;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebView;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.Collections;

public final class MainActivityTest {
    private static int passed;
    private static int failed;

    private static void expect(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAIL " + what);
        }
    }

    private static WebResourceRequest request(final String method, final String url) {
        return new WebResourceRequest() {
            @Override
            public Uri getUrl() { return Uri.parse(url); }

            @Override
            public String getMethod() { return method; }
        };
    }

    private static String read(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[256];
        for (int n; (n = in.read(buffer)) > 0;) {
            out.write(buffer, 0, n);
        }
        return new String(out.toByteArray(), StandardCharsets.UTF_8);
    }

    private static MainActivity started() {
        MainActivity activity = new MainActivity();
        activity.onCreate(null);
        return activity;
    }

    private static void startUp() {
        MainActivity activity = started();
        expect(activity.content instanceof WebView, "the content is one WebView");
        WebView view = (WebView) activity.content;
        expect(SiteRoute.START_URL.equals(view.url), "the page loads from the private origin: " + view.url);
        expect(view.settings.javaScript && view.settings.domStorage, "scripts and storage on");
        expect(!view.settings.fileAccess && !view.settings.contentAccess, "file and content access off");
        expect(view.systemUiVisibility == 0x1706, "full screen, bars hidden: " + Integer.toHexString(view.systemUiVisibility));
        view.systemUiVisibility = 0;
        activity.onWindowFocusChanged(false);
        expect(view.systemUiVisibility == 0, "nothing changes while the window lost focus");
        activity.onWindowFocusChanged(true);
        expect(view.systemUiVisibility == 0x1706, "bars hidden again with the focus back");
    }

    private static void requests() throws IOException {
        ContextWrapper.ASSETS.files.put("site/index.html", "<page>");
        ContextWrapper.ASSETS.files.put("site/snackboard.wasm", "wasm");
        MainActivity activity = started();
        WebView view = (WebView) activity.content;
        String own = "https://" + SiteRoute.HOST;
        WebResourceResponse page = view.client.shouldInterceptRequest(view, request("GET", own + "/index.html"));
        expect(page != null && page.statusCode == 200 && "text/html".equals(page.mimeType)
                && "<page>".equals(read(page.data)), "the page from the assets");
        WebResourceResponse missing = view.client.shouldInterceptRequest(view, request("GET", own + "/gone.js"));
        expect(missing != null && missing.statusCode == 404, "a missing file is a 404, not a network request");
        expect(view.client.shouldInterceptRequest(view, request("GET", "https://tables.example.org/a.csv")) == null,
                "another host goes to the network");
        // The service worker's own fetches must be answered too, or they leave for a host that does not exist.
        WebResourceResponse worker = ServiceWorkerController.INSTANCE.client == null ? null
                : ServiceWorkerController.INSTANCE.client.shouldInterceptRequest(request("GET", own + "/snackboard.wasm"));
        expect(worker != null && worker.statusCode == 200 && "application/wasm".equals(worker.mimeType)
                && "wasm".equals(read(worker.data)), "the service worker's fetch from the assets");
    }

    // url, whether the WebView must leave it alone (true), the intent expected or null.
    private static final Object[][] LINKS = {
        {"https://" + SiteRoute.HOST + "/index.html", false, null},
        {"https://privacy.example.org/policy", true, "https://privacy.example.org/policy"},
        {"http://terms.example.org/", true, "http://terms.example.org/"},
        {"mailto:help@example.org", true, "mailto:help@example.org"},
        {"intent://scan/#Intent;scheme=zxing;end", true, null},
        {"file:///data/data/com.snackboard.game/shared_prefs/x.xml", true, null},
        {"javascript:alert(1)", true, null},
    };

    private static void links() {
        for (Object[] row : LINKS) {
            MainActivity activity = started();
            WebView view = (WebView) activity.content;
            boolean handled = view.client.shouldOverrideUrlLoading(view, request("GET", (String) row[0]));
            expect(handled == (Boolean) row[1], row[0] + ": kept from the WebView is " + handled);
            if (row[2] == null) {
                expect(activity.started.isEmpty(), row[0] + ": nothing started");
                continue;
            }
            expect(activity.started.size() == 1, row[0] + ": one intent");
            if (activity.started.size() != 1) continue;
            Intent intent = activity.started.get(0);
            expect(Intent.ACTION_VIEW.equals(intent.action) && row[2].equals(intent.uri.toString())
                    && intent.categories.equals(Collections.singletonList(Intent.CATEGORY_BROWSABLE)),
                    row[0] + ": a browsable view intent");
        }
        MainActivity activity = started();
        activity.noActivityForIntents = true;
        WebView view = (WebView) activity.content;
        boolean handled;
        try {
            handled = view.client.shouldOverrideUrlLoading(view, request("GET", "https://privacy.example.org/"));
        } catch (RuntimeException e) {
            handled = false;
        }
        expect(handled, "no app for a link: nothing happens and nothing escapes");
    }

    private static void lifecycle() {
        MainActivity activity = started();
        WebView view = (WebView) activity.content;
        activity.onPause();
        activity.onResume();
        expect(view.calls.equals(Arrays.asList("onPause", "pauseTimers", "resumeTimers", "onResume")),
                "pause stops the page's timers, resume starts them: " + view.calls);
        RenderProcessGoneDetail crash = new RenderProcessGoneDetail() {
            @Override
            public boolean didCrash() { return true; }
        };
        expect(view.client.onRenderProcessGone(view, crash) && activity.recreated == 1,
                "a lost renderer recreates the activity instead of ending the app");
        expect(view.client.onRenderProcessGone(new WebView(null), crash) && activity.recreated == 1,
                "a renderer of another view recreates nothing");
        activity.onDestroy();
        expect(view.calls.get(view.calls.size() - 1).equals("destroy"), "the WebView is destroyed with the activity");
        activity.onPause();
        activity.onWindowFocusChanged(true);
        expect(view.calls.size() == 5, "calls after destroy do not reach the old WebView: " + view.calls);
    }

    public static void main(String[] args) throws IOException {
        startUp();
        requests();
        links();
        lifecycle();
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
