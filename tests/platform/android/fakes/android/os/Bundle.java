// Runtime stand-in for the framework class, recording what the activity does with it.
package android.os;

public final class Bundle {}
