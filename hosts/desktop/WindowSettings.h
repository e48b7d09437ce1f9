#pragma once

#include "game/app/GameApplication.h"
#include "game/app/PlayerOptions.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

// Where and how big the window was when the player last closed it, and the player's options,
// kept in "settings.json" of the data directory: {"width":960,"height":540,"x":100,"y":80,
// "fullScreen":false,"musicVolume":100,"effectsVolume":100,"pauseOnFocusLoss":true,
// "showTouchControls":false,"controller":{"x":"jump","a":"none"}}; every entry may be missing
// (its default is used). Size and position are those of the window out of full screen;
// "controller" holds the player's controller buttons in the form of keys.json (SDL's button
// name -> control name or "none"), kept for PadBindings as they stand.
struct WindowSettings {
    static constexpr const char* kFileName = "settings.json";
    static constexpr int kMinWidth = 200;
    static constexpr int kMinHeight = 120;
    // The largest frame, 8K UHD: a larger one costs gigabytes and shows nothing more.
    static constexpr int kMaxWidth = 7680;
    static constexpr int kMaxHeight = 4320;

    // A size a window may have (and a headless frame, --window-size).
    static constexpr bool fits(long long width, long long height) {
        return width >= kMinWidth && width <= kMaxWidth && height >= kMinHeight &&
               height <= kMaxHeight;
    }
    // "from 200 x 120 to 7680 x 4320", for messages about a size that does not fit.
    static std::string sizeRange();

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
    std::vector<std::pair<std::string, std::string>> controllerButtons;

    // Shrinks the size into an area (the usable part of the display the window opens on)
    // and moves a kept place the least that puts the whole window inside it.
    void fitInto(int areaX, int areaY, int areaWidth, int areaHeight);

    // The settings in folder (ending with "/"). No file gives the defaults; a damaged one
    // gives them after a log line, and is kept as "settings.json.damaged".
    static WindowSettings load(const std::string& folder);
    // Writes the file whole or not at all (the old one stays); false after a log line.
    [[nodiscard]] bool save(const std::string& folder) const;
};

} // namespace desktop
