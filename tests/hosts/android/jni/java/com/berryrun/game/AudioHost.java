package com.berryrun.game;

import java.util.ArrayList;

// Stands in for the host's audio class in the JVM test: records every call.
final class AudioHost {
    private static final ArrayList<String> calls = new ArrayList<>();

    static synchronized void playMusic(String path, int loop) {
        calls.add("playMusic " + path + " " + loop);
    }

    static synchronized void stopMusic() {
        calls.add("stopMusic");
    }

    static synchronized void pauseMusic() {
        calls.add("pauseMusic");
    }

    static synchronized void resumeMusic() {
        calls.add("resumeMusic");
    }

    static synchronized void setMusicVolume(int thousandths) {
        calls.add("setMusicVolume " + thousandths);
    }

    static synchronized void playEffect(String path, int thousandths) {
        calls.add("playEffect " + path + " " + thousandths);
    }

    static synchronized void stopAllEffects() {
        calls.add("stopAllEffects");
    }

    static synchronized String drain() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
}
