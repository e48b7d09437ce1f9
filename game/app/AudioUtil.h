#pragma once

#include <string>

// Every sound of the game goes through here so the player's sound switch ("sound_switch",
// true = muted) is honoured. The switch is read on each call, never cached or written.
class AudioUtil {
public:
    AudioUtil() = delete;

    // Looping requests start the music track (at volume 0.1); others play once as an effect.
    // Where the host keeps the player's options, their music and effect volumes scale these.
    static void playSound(const std::string& file, bool loop);
    // The music channel takes the player's music volume now (the options panel).
    static void applyMusicVolume();
    // Stops the effects, then the music, whatever the switch says.
    static void stopAllSound();
    // Pause and resume touch the music only, and only while sound is on.
    static void pauseSound();
    static void resumeSound();
};
