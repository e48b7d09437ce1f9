/*
 * Translates SDL key codes to engine key codes through one hash map. The defaults fill it from
 * runs of consecutive codes and a table of single keys; overrides then change it through a
 * callback that KeyOverrides is given, using the same bind and unbind as other callers. A key
 * without an entry sends KeyCode::None.
 */
#include "engine/backend/KeyMap.h"

#include <utility>

namespace engine {

namespace {

// Keyboard keys whose engine code is not a letter or a digit.
constexpr std::pair<SDL_Keycode, KeyCode> kNamedKeys[] = {
    {SDLK_PAUSE, KeyCode::Pause},
    {SDLK_PRINTSCREEN, KeyCode::PrintScreen},
    {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
    {SDLK_MENU, KeyCode::Menu},
    {SDLK_TAB, KeyCode::Tab},
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_AC_BACK, KeyCode::Back},
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_DELETE, KeyCode::Delete},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftCtrl},
    {SDLK_RCTRL, KeyCode::RightCtrl},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_NUMLOCKCLEAR, KeyCode::NumLock},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_QUOTE, KeyCode::Apostrophe},
    {SDLK_COMMA, KeyCode::Comma},
    {SDLK_MINUS, KeyCode::Minus},
    {SDLK_PERIOD, KeyCode::Period},
    {SDLK_SLASH, KeyCode::Slash},
    {SDLK_SEMICOLON, KeyCode::Semicolon},
    {SDLK_EQUALS, KeyCode::Equals},
    {SDLK_LEFTBRACKET, KeyCode::LeftBracket},
    {SDLK_BACKSLASH, KeyCode::Backslash},
    {SDLK_RIGHTBRACKET, KeyCode::RightBracket},
    {SDLK_BACKQUOTE, KeyCode::Grave},
};

// Steps through KeyCode by number, so the letters, digits, function keys and keypad digits must
// each stay consecutive in that enum; a value inserted inside a run would shift the keys after it.
KeyCode offset(KeyCode first, int by) {
    return static_cast<KeyCode>(static_cast<int>(first) + by);
}

} // namespace

KeyMap KeyMap::defaults() {
    KeyMap map;
    // SDL's letter codes are the lower-case ASCII characters: i = 2 binds SDLK_c to the code two
    // after KeyCode::A.
    for (int i = 0; i < 26; ++i) {
        map.bind(SDLK_a + i, offset(KeyCode::A, i));
    }
    for (int i = 0; i < 10; ++i) {
        map.bind(SDLK_0 + i, offset(KeyCode::Digit0, i));
    }
    // Stops at F12 because SDL's codes for F13 and above do not follow on from it.
    for (int i = 0; i < 12; ++i) {
        map.bind(SDLK_F1 + i, offset(KeyCode::F1, i));
    }
    // SDL numbers the keypad 1 to 9, then 0.
    map.bind(SDLK_KP_0, KeyCode::Keypad0);
    for (int i = 0; i < 9; ++i) {
        map.bind(SDLK_KP_1 + i, offset(KeyCode::Keypad1, i));
    }
    for (const auto& [key, code] : kNamedKeys) {
        map.bind(key, code);
    }
    return map;
}

// Uses find, not the index operator, so asking about an unbound key adds no entry.
KeyCode KeyMap::lookup(SDL_Keycode key) const {
    auto it = keys_.find(key);
    return it == keys_.end() ? KeyCode::None : it->second;
}

// A key has one code, so binding it again replaces the old one; several keys may send the same
// code.
void KeyMap::bind(SDL_Keycode key, KeyCode code) {
    keys_[key] = code;
}

void KeyMap::unbind(SDL_Keycode key) {
    keys_.erase(key);
}

void KeyMap::loadOverrides(const std::string& path, const Names& names) {
    KeyOverrides::load(path, names, overrider());
}

void KeyMap::applyOverrides(const std::string& json, const std::string& origin,
                            const Names& names) {
    KeyOverrides::read(json, origin, names, overrider());
}

// The returned function holds a pointer to this map, so it must not outlive it. It gives false,
// with the map unchanged, when SDL does not know the key's name.
KeyOverrides::Apply KeyMap::overrider() {
    return [this](const std::string& name, KeyCode code) {
        const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        if (key == SDLK_UNKNOWN) {
            return false;
        }
        // None is stored as a missing entry, which lookup reports as None again.
        if (code == KeyCode::None) {
            unbind(key);
        } else {
            bind(key, code);
        }
        return true;
    };
}

} // namespace engine
