// Records each call a stand-in receives, with the type and value of every argument, for the native tests.
package com.snackboard.standin;

import android.app.Activity;
import android.content.Context;
import java.util.ArrayList;
import java.util.List;

public final class Recorder {
    private static final List<String> calls = new ArrayList<>();

    private Recorder() {}

    public static synchronized void add(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(", ");
            line.append(describe(args[i]));
        }
        calls.add(line.append(')').toString());
    }

    // Everything recorded since the last take, one call a line.
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    // Boxes stand for the primitive parameters the stand-ins declare.
    private static String describe(Object value) {
        if (value == null) return "null";
        if (value instanceof String) return "String \"" + value + "\"";
        if (value instanceof Boolean) return "boolean " + value;
        if (value instanceof Double) return "double " + value;
        if (value instanceof Activity) return "Activity";
        if (value instanceof Context) return "Context";
        return value.getClass().getName();
    }
}
