#pragma once

#include "engine/backend/KeyMap.h"
#include "hosts/desktop/ControlBindings.h"

#include <SDL.h>

#include <functional>
#include <string>

namespace desktop {

// The window's keyboard set-up, kept in "keys.json" of the data folder in the form the window
// reads as it starts ({"J": "jump"}: SDL key name -> control name). A change rewrites the
// file whole and keeps every entry it does not concern (the player's own "none" lines); a
// file that cannot be read is never overwritten.
class KeyBindings : public ControlBindings {
public:
    static constexpr const char* kFileName = "keys.json";

    // folder ends with "/"; changed hears every change (the window applies the new map).
    KeyBindings(std::string folder, std::function<void()> changed);

    // The default keys with the file's changes, as read at the start and after each change
    // (a bad file is logged once, not at every key the panel weighs).
    const engine::KeyMap& keyMap() const { return keys_; }

    // A key pressed in the window; true when a wait took it (the game must not see it).
    bool keyPressed(SDL_Keycode key) { return pressed(key); }

private:
    int keyNamed(const std::string& name) const override;
    std::string storedName(int key) const override;
    engine::KeyCode sentBy(int key) const override;
    std::string read(rapidjson::Document& entries) const override;
    std::string write(const rapidjson::Document& entries) override;
    engine::KeyMap load() const;

    std::string path_;
    engine::KeyMap keys_;
};

} // namespace desktop
