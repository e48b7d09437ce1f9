#pragma once

#include "engine/core/KeyCode.h"
#include "engine/core/KeyOverrides.h"

#include <SDL.h>

#include <string>
#include <unordered_map>

namespace engine {

// Which engine key each keyboard key sends. By default every key the engine numbers sends
// its own code (the left arrow LeftArrow, Return Return); a phone's back key sends Escape.
//
// The player can change it in "keys.json" in the writable directory (KeyOverrides reads
// it): SDL key names mapped to the caller's names, engine key codes or "none". Entries
// change the defaults one by one.
class KeyMap {
public:
    // Value names of the settings file and the engine key each one sends.
    using Names = KeyOverrides::Names;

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
    // Binds or unbinds the key an entry names.
    KeyOverrides::Apply overrider();

    std::unordered_map<SDL_Keycode, KeyCode> keys_;
};

} // namespace engine
