// Runtime stand-in for the framework class, recording what the activity does with it.
package android.content;

public class ActivityNotFoundException extends RuntimeException {
    private static final long serialVersionUID = 1L;
}
