#pragma once

// What the player chooses in the options panel, on a host that offers one (the desktop).
struct PlayerOptions {
    static constexpr int kMaxVolume = 100;
    static constexpr int kVolumeStep = 10;

    int musicVolume = kMaxVolume;   // percent of the game's own music level
    int effectsVolume = kMaxVolume; // percent of the game's own effect level
    bool fullScreen = false;
    bool pauseOnFocusLoss = true;
    // On: the level's on-screen controls always show; off: only while the mouse or a finger
    // is in use.
    bool showTouchControls = false;
};
