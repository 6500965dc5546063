// The phone's shell for the web build: one full-screen WebView showing the packaged page.
package com.snackboard.game;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.view.View;
import android.webkit.RenderProcessGoneDetail;
import android.webkit.ServiceWorkerClient;
import android.webkit.ServiceWorkerController;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebSettings;
import android.webkit.WebView;
import android.webkit.WebViewClient;
import java.io.IOException;
import java.io.InputStream;

public final class MainActivity extends Activity {
    private static final int FULL_SCREEN = View.SYSTEM_UI_FLAG_LAYOUT_STABLE
            | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN
            | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_FULLSCREEN
            | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY;

    private WebView webView;
    private SiteRoute route;

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        // No lambdas: javac makes them invokedynamic, which dx accepts only for Android 8 and later.
        route = new SiteRoute(new SiteRoute.Source() {
            @Override
            public InputStream open(String name) throws IOException {
                return getAssets().open(name);
            }
        });
        // The page's service worker fetches its files itself; those requests skip the
        // WebView's client and would go to the network, where the private host does not exist.
        ServiceWorkerController.getInstance().setServiceWorkerClient(new ServiceWorkerClient() {
            @Override
            public WebResourceResponse shouldInterceptRequest(WebResourceRequest request) {
                return serve(request);
            }
        });
        webView = new WebView(this);
        WebSettings settings = webView.getSettings();
        settings.setJavaScriptEnabled(true);
        settings.setDomStorageEnabled(true);
        // Everything the page needs comes through the private origin, never from the phone's files.
        settings.setAllowFileAccess(false);
        settings.setAllowContentAccess(false);
        webView.setWebViewClient(new PageClient());
        setContentView(webView);
        webView.setSystemUiVisibility(FULL_SCREEN);
        webView.loadUrl(SiteRoute.START_URL);
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        // The bars come back after a swipe or a dialog; hide them again.
        if (hasFocus && webView != null) {
            webView.setSystemUiVisibility(FULL_SCREEN);
        }
    }

    @Override
    protected void onPause() {
        super.onPause();
        if (webView != null) {
            webView.onPause();
            webView.pauseTimers();
        }
    }

    @Override
    protected void onResume() {
        super.onResume();
        if (webView != null) {
            webView.resumeTimers();
            webView.onResume();
        }
    }

    @Override
    protected void onDestroy() {
        if (webView != null) {
            webView.destroy();
            webView = null;
        }
        super.onDestroy();
    }

    private WebResourceResponse serve(WebResourceRequest request) {
        Uri url = request.getUrl();
        SiteAnswer answer = route.answer(request.getMethod(), url.getScheme(), url.getHost(), url.getPath());
        if (answer == null) {
            return null;
        }
        return new WebResourceResponse(answer.mimeType, answer.encoding, answer.status, answer.reason,
                answer.headers, answer.body);
    }

    private final class PageClient extends WebViewClient {
        @Override
        public WebResourceResponse shouldInterceptRequest(WebView view, WebResourceRequest request) {
            return serve(request);
        }

        @Override
        public boolean shouldOverrideUrlLoading(WebView view, WebResourceRequest request) {
            Uri url = request.getUrl();
            switch (SiteRoute.linkFor(url.getScheme(), url.getHost())) {
                case PAGE:
                    return false;
                case BROWSER:
                    try {
                        startActivity(new Intent(Intent.ACTION_VIEW, url).addCategory(Intent.CATEGORY_BROWSABLE));
                    } catch (ActivityNotFoundException noBrowser) {
                        // A phone without a browser: the link does nothing, the game goes on.
                    }
                    return true;
                default:
                    return true;
            }
        }

        // Without this a crashed or reclaimed renderer takes the whole app down; the saved game
        // is already in IndexedDB, so a fresh page picks up where the player was.
        @Override
        public boolean onRenderProcessGone(WebView view, RenderProcessGoneDetail detail) {
            // The new activity builds a new WebView; onDestroy disposes of this one.
            if (view == webView) {
                recreate();
            }
            return true;
        }
    }
}
