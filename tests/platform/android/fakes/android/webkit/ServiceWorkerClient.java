// Runtime stand-in for the framework class, recording what the activity does with it.
package android.webkit;

public class ServiceWorkerClient {
    public WebResourceResponse shouldInterceptRequest(WebResourceRequest request) { return null; }
}
