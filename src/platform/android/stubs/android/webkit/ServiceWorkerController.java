// Compile-only stand-in for the framework class of the same name; the phone has the real one.
package android.webkit;

public abstract class ServiceWorkerController {
    public ServiceWorkerController() {}

    public static ServiceWorkerController getInstance() { throw new RuntimeException("Stub!"); }

    public abstract void setServiceWorkerClient(ServiceWorkerClient client);
}
