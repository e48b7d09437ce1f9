#pragma once

#include "game/app/OptionsHost.h"
#include "hosts/desktop/WindowSettings.h"

#include <functional>
#include <string>

namespace desktop {

// The desktop's options: kept with the window's size and place in "settings.json" of the
// data folder, read once as the run starts and written whole whenever the player changes one
// (and by the window as it closes). The full screen is the window's to apply.
class DesktopOptions : public OptionsHost {
public:
    // folder ends with "/".
    explicit DesktopOptions(std::string folder);

    PlayerOptions options() const override;
    bool setOptions(const PlayerOptions& options) override;
    KeySetup* keySetup() const override { return keySetup_; }
    KeySetup* buttonSetup() const override { return buttonSetup_; }
    // The window's keys and controller buttons, while it is open.
    void setSetups(KeySetup* keys, KeySetup* buttons) {
        keySetup_ = keys;
        buttonSetup_ = buttons;
    }

    // The window's size, place and the options as they stand.
    WindowSettings& settings() { return settings_; }
    [[nodiscard]] bool save() const { return settings_.save(folder_); }
    // Told when the player switches full screen in the options (the window applies it).
    void setFullScreenHandler(std::function<void(bool)> handler) {
        fullScreen_ = std::move(handler);
    }

private:
    std::string folder_;
    WindowSettings settings_;
    std::function<void(bool)> fullScreen_;
    KeySetup* keySetup_ = nullptr;
    KeySetup* buttonSetup_ = nullptr;
};

} // namespace desktop
