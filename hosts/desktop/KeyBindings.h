#pragma once

#include "engine/backend/KeyMap.h"
#include "game/app/KeySetup.h"

#include <SDL.h>

#include <functional>
#include <string>

namespace desktop {

// The window's keyboard set-up, kept in "keys.json" of the data folder in the form the window
// reads as it starts ({"J": "jump"}: SDL key name -> control name). A change rewrites the
// file whole and keeps every entry it does not concern (the player's own "none" lines).
class KeyBindings : public KeySetup {
public:
    static constexpr const char* kFileName = "keys.json";

    // folder ends with "/"; changed hears every change (the window applies the new map).
    KeyBindings(std::string folder, std::function<void()> changed);

    // The default keys with the file's changes.
    engine::KeyMap keyMap() const;

    std::string keyOf(const std::string& control) const override;
    void listen(std::function<void(const std::string& key)> heard) override;
    std::string bind(const std::string& control, const std::string& key) override;
    std::string reset() override;

    // A key pressed in the window; true when a wait took it (the game must not see it).
    bool keyPressed(SDL_Keycode key);

private:
    std::string path_;
    std::function<void()> changed_;
    std::function<void(const std::string&)> heard_;
};

} // namespace desktop
