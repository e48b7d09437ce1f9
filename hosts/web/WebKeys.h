#pragma once

#include "engine/core/KeyCode.h"
#include "engine/core/KeyOverrides.h"

#include <map>
#include <optional>
#include <string>

namespace web {

// Which engine key each keyboard key of the page sends: as on the desktop, every key the
// engine numbers sends its own code (the left arrow LeftArrow, Enter Return) and the
// browser's Back key sends Back. The player's "keys.json" changes them as the desktop's
// does: it names keys by the desktop's (SDL's) key names ("Left", "Space", "J", "Keypad 4"),
// and the page's DOM codes are translated to those names, so one file serves both.
class WebKeys {
public:
    // Value names of the file and the engine key each sends (the game's control names).
    using Names = engine::KeyOverrides::Names;

    // KeyCode::None for a key that sends nothing. `domCode` is KeyboardEvent.code.
    engine::KeyCode lookup(const std::string& domCode) const;
    // The engine's own code of a DOM key code; KeyCode::None for keys it does not number.
    static engine::KeyCode nativeCode(const std::string& domCode);
    // The desktop's name of a DOM key code ("ArrowLeft" -> "Left"); "" when it has none.
    static std::string keyName(const std::string& domCode);

    // A missing file changes nothing; an unreadable one and each bad entry are logged.
    void loadOverrides(const std::string& path, const Names& names);
    void applyOverrides(const std::string& json, const std::string& origin, const Names& names);

private:
    // Keeps each entry's key by its name.
    engine::KeyOverrides::Apply overrider();

    // By the desktop's key name, upper case; KeyCode::None unbinds.
    std::map<std::string, engine::KeyCode> overrides_;
};

} // namespace web
