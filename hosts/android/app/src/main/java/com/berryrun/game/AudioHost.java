package com.berryrun.game;

import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;

import java.io.IOException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;

/**
 * The game's sound, called from the GL thread through JNI: one music track on a MediaPlayer
 * and effects on a SoundPool. Volumes arrive in thousandths. An effect is loaded on its first
 * use and plays as soon as it is loaded.
 */
final class AudioHost {
    private static final String TAG = "berryrun.audio";
    private static final int MAX_STREAMS = 8;

    private static MediaPlayer music;
    private static float musicVolume = 1f;
    private static SoundPool effects;
    private static final HashMap<String, Integer> soundIds = new HashMap<>();
    private static final HashSet<Integer> loaded = new HashSet<>();
    // Volumes of effects asked for while still loading, by sound id.
    private static final HashMap<Integer, Float> waiting = new HashMap<>();
    private static final ArrayList<Integer> streams = new ArrayList<>();

    private AudioHost() {}

    static synchronized void playMusic(String path, int loop) {
        stopMusic();
        MediaPlayer player = new MediaPlayer();
        try {
            player.setDataSource(path);
            player.setLooping(loop != 0);
            player.setVolume(musicVolume, musicVolume);
            player.prepare();
            player.start();
            music = player;
        } catch (IOException | RuntimeException e) {
            Log.w(TAG, "cannot play " + path + ": " + e);
            player.release();
        }
    }

    static synchronized void stopMusic() {
        if (music != null) {
            music.release();
            music = null;
        }
    }

    static synchronized void pauseMusic() {
        if (music != null && music.isPlaying()) {
            music.pause();
        }
    }

    static synchronized void resumeMusic() {
        if (music != null && !music.isPlaying()) {
            music.start();
        }
    }

    static synchronized void setMusicVolume(int thousandths) {
        musicVolume = thousandths / 1000f;
        if (music != null) {
            music.setVolume(musicVolume, musicVolume);
        }
    }

    static synchronized void playEffect(String path, int thousandths) {
        float volume = thousandths / 1000f;
        Integer id = soundIds.get(path);
        if (id == null) {
            id = pool().load(path, 1);
            soundIds.put(path, id);
        }
        if (loaded.contains(id)) {
            play(id, volume);
        } else {
            waiting.put(id, volume);
        }
    }

    static synchronized void stopAllEffects() {
        if (effects == null) {
            return;
        }
        for (int stream : streams) {
            effects.stop(stream);
        }
        streams.clear();
        waiting.clear();
    }

    private static SoundPool pool() {
        if (effects == null) {
            AudioAttributes attributes = new AudioAttributes.Builder()
                    .setUsage(AudioAttributes.USAGE_GAME)
                    .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                    .build();
            effects = new SoundPool.Builder().setMaxStreams(MAX_STREAMS)
                    .setAudioAttributes(attributes).build();
            effects.setOnLoadCompleteListener(AudioHost::onLoaded);
        }
        return effects;
    }

    // On the main looper.
    private static synchronized void onLoaded(SoundPool pool, int id, int status) {
        if (status != 0) {
            Log.w(TAG, "cannot load sound " + id);
            waiting.remove(id);
            return;
        }
        loaded.add(id);
        Float volume = waiting.remove(id);
        if (volume != null) {
            play(id, volume);
        }
    }

    private static void play(int id, float volume) {
        int stream = effects.play(id, volume, volume, 1, 0, 1f);
        if (stream != 0) {
            streams.add(stream);
            // Only the last few can still be sounding.
            if (streams.size() > MAX_STREAMS) {
                streams.remove(0);
            }
        }
    }
}
