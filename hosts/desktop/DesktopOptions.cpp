/*
 * Holds the player's options inside the window settings and copies them field by field to and from
 * the game's PlayerOptions. A change is applied in memory, passed to the window if it concerns
 * full screen, then saved.
 */
#include "hosts/desktop/DesktopOptions.h"

namespace desktop {

// folder_ is declared before settings_, so it already holds the path when load reads it.
DesktopOptions::DesktopOptions(std::string folder)
    : folder_(std::move(folder)), settings_(WindowSettings::load(folder_)) {}

PlayerOptions DesktopOptions::options() const {
    PlayerOptions out;
    out.musicVolume = settings_.musicVolume;
    out.effectsVolume = settings_.effectsVolume;
    out.fullScreen = settings_.fullScreen;
    out.pauseOnFocusLoss = settings_.pauseOnFocusLoss;
    out.showTouchControls = settings_.showTouchControls;
    return out;
}

bool DesktopOptions::setOptions(const PlayerOptions& options) {
    // Compared before the fields are overwritten, or the switch would go unnoticed.
    const bool fullScreenChanged = options.fullScreen != settings_.fullScreen;
    settings_.musicVolume = options.musicVolume;
    settings_.effectsVolume = options.effectsVolume;
    settings_.fullScreen = options.fullScreen;
    settings_.pauseOnFocusLoss = options.pauseOnFocusLoss;
    settings_.showTouchControls = options.showTouchControls;
    if (fullScreenChanged && fullScreen_) {
        fullScreen_(options.fullScreen);
    }
    return save();
}

} // namespace desktop
