#pragma once

#include "engine/core/KeyCode.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

// The player's "keys.json", read the same way by every host: one JSON object whose names are
// the desktop's (SDL's) key names ("Left", "Space", "J", "Keypad 4") and whose values are a
// name the caller gives (the game names its controls: "left" sends the key that works left),
// an engine key code number from 1 to 255, or "none" to unbind the key:
//   {"J": "left", "L": "right", "K": "jump", "Space": "none"}
// The reader knows no platform's keys: the host turns the names into its own.
class KeyOverrides {
public:
    // Value names of the file and the engine key each one sends.
    using Names = std::map<std::string, KeyCode>;
    // Hears each usable entry in file order: the key's name as the file spells it and the
    // code it is to send (KeyCode::None unbinds). Answers false when no key has that name.
    using Apply = std::function<bool(const std::string& key, KeyCode code)>;

    // A missing file changes nothing; a file that cannot be read is logged and changes
    // nothing.
    static void load(const std::string& path, const Names& names, const Apply& apply);
    // The same from text; `origin` names it in log lines. A text that is not a JSON object
    // changes nothing; each bad entry is skipped, the first few told one by one and the rest
    // as a count.
    static void read(const std::string& json, const std::string& origin, const Names& names,
                     const Apply& apply);
};

} // namespace engine
