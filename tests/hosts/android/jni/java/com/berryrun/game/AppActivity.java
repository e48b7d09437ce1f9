package com.berryrun.game;

import java.util.ArrayList;

// Stands in for the host activity in the JVM test: records the game's requests.
public class AppActivity {
    private static final ArrayList<String> calls = new ArrayList<>();

    public static synchronized void goAppStore(int code, String text) {
        calls.add("goAppStore " + code + " " + text);
    }

    public static synchronized void androidPlatfrom(int code) {
        calls.add("androidPlatfrom " + code);
    }

    // Everything recorded since the last call, one request a line.
    public static synchronized String drain() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
}
