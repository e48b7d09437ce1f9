/*
 * Turns a browser key's DOM code into the engine key it sends. The code is first translated to the
 * desktop's key name and looked up, in upper case, among the player's overrides; only when no
 * override has that name does the engine's own code apply. Overrides from a file and from a JSON
 * text go through one callback into the same map, so they add up and the later entry for a name
 * wins. The map is read anew at each lookup, so an override counts from the next key event on.
 */
#include "hosts/web/WebKeys.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace web {

namespace {

// Works on its own copy, so the caller's name keeps its case. Stored and looked-up names both pass
// through here, which is what makes the match ignore case.
std::string upper(std::string text) {
    for (char& c : text) {
        // toupper is undefined for negative values, which a plain char can hold, hence the step
        // through unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

// Letters, digits and function keys are computed as an offset from the first key of their run, the
// rest come from a table. This relies on KeyCode numbering A to Z, Digit0 to 9, Keypad0 to 9 and
// F1 to F12 without gaps and in order.
engine::KeyCode WebKeys::nativeCode(const std::string& domCode) {
    using engine::KeyCode;
    const auto offset = [](KeyCode first, int by) {
        return static_cast<KeyCode>(static_cast<int>(first) + by);
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The exact length is tested first, so index 3 exists. "KeyC" gives 'C' - 'A' = 2, two past
    // KeyCode::A.
    if (domCode.size() == 4 && domCode.compare(0, 3, "Key") == 0 && domCode[3] >= 'A' &&
        domCode[3] <= 'Z') {
        return offset(KeyCode::A, domCode[3] - 'A');
    }
    if (domCode.size() == 6 && domCode.compare(0, 5, "Digit") == 0 && digit(domCode[5])) {
        return offset(KeyCode::Digit0, domCode[5] - '0');
    }
    if (domCode.size() == 7 && domCode.compare(0, 6, "Numpad") == 0 && digit(domCode[6])) {
        return offset(KeyCode::Keypad0, domCode[6] - '0');
    }
    // Two or three characters cover "F5" and "F12": the number 12 becomes F1 + 11. "F13" is out of
    // range, falls through to the table, is not there either and ends as None.
    if (domCode.size() >= 2 && domCode.size() <= 3 && domCode[0] == 'F' && digit(domCode[1])) {
        const int n = std::atoi(domCode.c_str() + 1);
        if (n >= 1 && n <= 12) {
            return offset(KeyCode::F1, n - 1);
        }
    }
    // Built once, on the first call that gets this far. The keypad's operators and Enter are
    // listed here because the test above takes only its digits.
    static const std::map<std::string, KeyCode> kNamed = {
        {"Pause", KeyCode::Pause},
        {"PrintScreen", KeyCode::PrintScreen},
        {"ScrollLock", KeyCode::ScrollLock},
        {"ContextMenu", KeyCode::Menu},
        {"Tab", KeyCode::Tab},
        {"Escape", KeyCode::Escape},
        {"BrowserBack", KeyCode::Back},
        {"Backspace", KeyCode::Backspace},
        {"Insert", KeyCode::Insert},
        {"Delete", KeyCode::Delete},
        {"Enter", KeyCode::Return},
        {"Home", KeyCode::Home},
        {"End", KeyCode::End},
        {"PageUp", KeyCode::PageUp},
        {"PageDown", KeyCode::PageDown},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftCtrl},
        {"ControlRight", KeyCode::RightCtrl},
        {"AltLeft", KeyCode::LeftAlt},
        {"AltRight", KeyCode::RightAlt},
        {"CapsLock", KeyCode::CapsLock},
        {"NumLock", KeyCode::NumLock},
        {"Space", KeyCode::Space},
        {"NumpadAdd", KeyCode::KeypadPlus},
        {"NumpadSubtract", KeyCode::KeypadMinus},
        {"NumpadMultiply", KeyCode::KeypadMultiply},
        {"NumpadDivide", KeyCode::KeypadDivide},
        {"NumpadDecimal", KeyCode::KeypadPeriod},
        {"NumpadEnter", KeyCode::KeypadEnter},
        {"Quote", KeyCode::Apostrophe},
        {"Comma", KeyCode::Comma},
        {"Minus", KeyCode::Minus},
        {"Period", KeyCode::Period},
        {"Slash", KeyCode::Slash},
        {"Semicolon", KeyCode::Semicolon},
        {"Equal", KeyCode::Equals},
        {"BracketLeft", KeyCode::LeftBracket},
        {"Backslash", KeyCode::Backslash},
        {"BracketRight", KeyCode::RightBracket},
        {"Backquote", KeyCode::Grave},
    };
    auto found = kNamed.find(domCode);
    return found == kNamed.end() ? KeyCode::None : found->second;
}

std::string WebKeys::keyName(const std::string& domCode) {
    // What follows the prefix, or nothing when the code does not start with it or ends right after
    // it; a result is therefore never empty and its first character can be read.
    auto rest = [&](const char* prefix) -> std::optional<std::string> {
        const std::size_t n = std::strlen(prefix);
        if (domCode.size() > n && domCode.compare(0, n, prefix) == 0) {
            return domCode.substr(n);
        }
        return std::nullopt;
    };
    if (auto letter = rest("Key"); letter && letter->size() == 1) {
        return *letter;
    }
    if (auto digit = rest("Digit"); digit && digit->size() == 1) {
        return *digit;
    }
    // Each code starting with "Numpad" is settled in this block: "Numpad4" becomes "Keypad 4", and
    // one missing from the small table gets no name.
    if (auto pad = rest("Numpad")) {
        if (pad->size() == 1) {
            return "Keypad " + *pad;
        }
        static const std::map<std::string, std::string> kPad = {
            {"Enter", "Keypad Enter"}, {"Add", "Keypad +"},    {"Subtract", "Keypad -"},
            {"Multiply", "Keypad *"},  {"Divide", "Keypad /"}, {"Decimal", "Keypad ."}};
        auto found = kPad.find(*pad);
        return found == kPad.end() ? std::string() : found->second;
    }
    // Function keys have the same name on both sides. There is no upper limit of 12 here, so "F13"
    // has a name an override can use although nativeCode gives it None.
    if (auto f = rest("F");
        f && f->size() <= 2 && std::isdigit(static_cast<unsigned char>((*f)[0]))) {
        return domCode;
    }
    static const std::map<std::string, std::string> kNamed = {
        {"ArrowLeft", "Left"},
        {"ArrowRight", "Right"},
        {"ArrowUp", "Up"},
        {"ArrowDown", "Down"},
        {"Space", "Space"},
        {"Enter", "Return"},
        {"Backspace", "Backspace"},
        {"Escape", "Escape"},
        {"Tab", "Tab"},
        {"ShiftLeft", "Left Shift"},
        {"ShiftRight", "Right Shift"},
        {"ControlLeft", "Left Ctrl"},
        {"ControlRight", "Right Ctrl"},
        {"AltLeft", "Left Alt"},
        {"AltRight", "Right Alt"},
        {"Home", "Home"},
        {"End", "End"},
        {"PageUp", "PageUp"},
        {"PageDown", "PageDown"},
        {"Insert", "Insert"},
        {"Delete", "Delete"},
        {"BrowserBack", "AC Back"},
        {"Minus", "-"},
        {"Equal", "="},
        {"Comma", ","},
        {"Period", "."},
        {"Slash", "/"},
        {"Semicolon", ";"},
        {"Quote", "'"},
        {"BracketLeft", "["},
        {"BracketRight", "]"},
        {"Backslash", "\\"},
        {"Backquote", "`"},
    };
    auto found = kNamed.find(domCode);
    return found == kNamed.end() ? std::string() : found->second;
}

// "ArrowLeft" is looked up as "LEFT". An override that holds None is still found and returned, so
// an unbound key does not fall back to its native code.
engine::KeyCode WebKeys::lookup(const std::string& domCode) const {
    auto found = overrides_.find(upper(keyName(domCode)));
    return found != overrides_.end() ? found->second : nativeCode(domCode);
}

void WebKeys::loadOverrides(const std::string& path, const Names& names) {
    engine::KeyOverrides::load(path, names, overrider());
}

void WebKeys::applyOverrides(const std::string& json, const std::string& origin,
                             const Names& names) {
    engine::KeyOverrides::read(json, origin, names, overrider());
}

// The callback holds a bare `this`, so it must not be called after this object is gone.
engine::KeyOverrides::Apply WebKeys::overrider() {
    // Every name is kept: one no DOM code translates to simply never matches a key.
    return [this](const std::string& name, engine::KeyCode code) {
        overrides_[upper(name)] = code;
        return true;
    };
}

} // namespace web
