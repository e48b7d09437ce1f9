#pragma once

#include "game/app/GameApplication.h"
#include "game/app/PlayerOptions.h"

#include <optional>
#include <string>

namespace desktop {

// Where and how big the window was when the player last closed it, and the player's options,
// kept in "settings.json" of the data directory: {"width":960,"height":540,"x":100,"y":80,
// "fullScreen":false,"musicVolume":100,"effectsVolume":100,"pauseOnFocusLoss":true,
// "showTouchControls":false}; every entry may be missing (its default is used). Size and
// position are those of the window out of full screen.
struct WindowSettings {
    static constexpr const char* kFileName = "settings.json";
    static constexpr int kMinWidth = 200;
    static constexpr int kMinHeight = 120;
    static constexpr int kMaxSide = 16384;

    // A size a window may have (and a headless frame, --window-size).
    static constexpr bool fits(long long width, long long height) {
        return width >= kMinWidth && width <= kMaxSide && height >= kMinHeight &&
               height <= kMaxSide;
    }

    // At first the window shows the design area at one pixel per design pixel.
    int width = static_cast<int>(GameApplication::kDesignSize.width);
    int height = static_cast<int>(GameApplication::kDesignSize.height);
    std::optional<int> x; // both or neither; none: centred
    std::optional<int> y;
    bool fullScreen = false;
    int musicVolume = PlayerOptions::kMaxVolume;
    int effectsVolume = PlayerOptions::kMaxVolume;
    bool pauseOnFocusLoss = true;
    bool showTouchControls = false;

    // The settings in folder (ending with "/"). No file gives the defaults; a damaged one
    // gives them after a log line, and is kept as "settings.json.damaged".
    static WindowSettings load(const std::string& folder);
    // Writes the file whole or not at all (the old one stays); false after a log line.
    [[nodiscard]] bool save(const std::string& folder) const;
};

} // namespace desktop
