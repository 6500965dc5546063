// Members of every kind the bridge must reach: primitives, texts, overloads, fields, exceptions.
package com.snackboard.standin;

public class Probe {
    public static final int LIMIT = 7;
    public static String label = "probe";
    public static Probe shared = new Probe("shared");

    private final String name;

    public Probe(String name) {
        this.name = name;
    }

    public static int add(int a, int b) { return a + b; }
    public static long twice(long value) { return value * 2; }
    public static float half(float value) { return value / 2; }
    public static short narrow(short value) { return value; }
    public static boolean not(boolean value) { return !value; }
    public static String echo(String text) { return text; }
    public static String nothing() { return null; }
    public static Object number() { return Integer.valueOf(3); }
    public static Probe make(String name) { return new Probe(name); }
    public static String pick(Object value) { return "object"; }
    public static String pick(String value) { return "string"; }
    public static String nameOf(Probe probe) { return probe == null ? "none" : probe.name; }
    public static void fail() { throw new IllegalStateException("boom"); }

    public String describe() { return "probe " + name; }

    // Sends one message from a new thread and waits for it, as the SDK's callbacks do.
    public static void sendFromThread(String objectName, String methodName, String message)
            throws InterruptedException {
        Thread sender = new Thread(() -> com.snackboard.engine.GamePlayer.sendMessage(objectName, methodName, message));
        sender.start();
        sender.join();
    }
}
