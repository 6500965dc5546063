// Runtime stand-in for the framework class, recording what the activity does with it.
package android.webkit;

public class ServiceWorkerController {
    public static final ServiceWorkerController INSTANCE = new ServiceWorkerController();
    public ServiceWorkerClient client;

    public static ServiceWorkerController getInstance() { return INSTANCE; }

    public void setServiceWorkerClient(ServiceWorkerClient client) { this.client = client; }
}
