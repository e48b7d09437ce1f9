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
    bool isTouchInUse() const override { return touchInUse_; }
    void setTouchInUse(bool inUse) override { touchInUse_ = inUse; }
    KeySetup* keySetup() const override { return keySetup_; }
    // The window's keys, while it is open.
    void setKeySetup(KeySetup* keys) { keySetup_ = keys; }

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
    // The controls show at first, as on a phone, until a key or a controller is used.
    bool touchInUse_ = true;
    std::function<void(bool)> fullScreen_;
    KeySetup* keySetup_ = nullptr;
};

} // namespace desktop
