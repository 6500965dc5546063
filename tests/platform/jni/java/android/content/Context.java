// Stand-in of the platform's context type, so the SDK stand-ins declare the parameter types Android has.
package android.content;

public abstract class Context {
    public abstract Context getApplicationContext();
}
