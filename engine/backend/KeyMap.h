#pragma once

#include "engine/core/KeyCode.h"

#include <SDL.h>

#include <string>
#include <unordered_map>

namespace engine {

// Which engine key each keyboard key sends. By default: A and Left send A (run left),
// D and Right send D (run right), W, Up and Space send W (jump), Escape and the back
// key send Escape, Backspace and Return send their own codes.
//
// The player can change it in "keys.json" in the writable directory: one JSON object
// whose names are SDL key names ("Left", "Space", "J", "Keypad 4") and whose values are
// a control ("left", "right", "jump", "back", "backspace", "return"), an engine key code
// number, or "none" to unbind the key. Entries change the defaults one by one:
//   {"J": "left", "L": "right", "K": "jump", "Space": "none"}
class KeyMap {
public:
    static KeyMap defaults();

    // KeyCode::None for a key that sends nothing.
    KeyCode lookup(SDL_Keycode key) const;
    void bind(SDL_Keycode key, KeyCode code);
    void unbind(SDL_Keycode key);

    // Applies a settings file of the form above. A missing file changes nothing; a file that
    // cannot be read is logged and changes nothing; each bad entry is logged and skipped.
    void loadOverrides(const std::string& path);
    // The same from text; `origin` names it in log lines.
    void applyOverrides(const std::string& json, const std::string& origin);

private:
    std::unordered_map<SDL_Keycode, KeyCode> keys_;
};

} // namespace engine
