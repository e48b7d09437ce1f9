#pragma once

#include "engine/core/KeyCode.h"

#include <SDL.h>

#include <map>
#include <string>
#include <unordered_map>

namespace engine {

// Which engine key each keyboard key sends. By default every key the engine numbers sends
// its own code (the left arrow LeftArrow, Return Return); a phone's back key sends Escape.
//
// The player can change it in "keys.json" in the writable directory: one JSON object
// whose names are SDL key names ("Left", "Space", "J", "Keypad 4") and whose values are
// a name the caller gives (the game names its controls: "left" sends the key that works
// left), an engine key code number, or "none" to unbind the key. Entries change the
// defaults one by one:
//   {"J": "left", "L": "right", "K": "jump", "Space": "none"}
class KeyMap {
public:
    // Value names of the settings file and the engine key each one sends.
    using Names = std::map<std::string, KeyCode>;

    static KeyMap defaults();

    // KeyCode::None for a key that sends nothing.
    KeyCode lookup(SDL_Keycode key) const;
    void bind(SDL_Keycode key, KeyCode code);
    void unbind(SDL_Keycode key);

    // Applies a settings file of the form above. A missing file changes nothing; a file that
    // cannot be read is logged and changes nothing; each bad entry is logged and skipped.
    void loadOverrides(const std::string& path, const Names& names);
    // The same from text; `origin` names it in log lines.
    void applyOverrides(const std::string& json, const std::string& origin, const Names& names);

private:
    std::unordered_map<SDL_Keycode, KeyCode> keys_;
};

} // namespace engine
