#include "hosts/web/WebKeys.h"

#include "engine/base/Log.h"
#include "engine/platform/ReadFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace web {

namespace {

// A full keys.json names a few dozen keys (about 1 KB).
constexpr std::size_t kMaxFileBytes = 64 * 1024;

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

engine::KeyCode WebKeys::nativeCode(const std::string& domCode) {
    using engine::KeyCode;
    const auto offset = [](KeyCode first, int by) {
        return static_cast<KeyCode>(static_cast<int>(first) + by);
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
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
    if (domCode.size() >= 2 && domCode.size() <= 3 && domCode[0] == 'F' && digit(domCode[1])) {
        const int n = std::atoi(domCode.c_str() + 1);
        if (n >= 1 && n <= 12) {
            return offset(KeyCode::F1, n - 1);
        }
    }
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

engine::KeyCode WebKeys::lookup(const std::string& domCode) const {
    auto found = overrides_.find(upper(keyName(domCode)));
    return found != overrides_.end() ? found->second : nativeCode(domCode);
}

void WebKeys::loadOverrides(const std::string& path, const Names& names) {
    const engine::FileRead file = engine::readFile(path, kMaxFileBytes);
    if (file.status == engine::FileRead::Status::Missing) {
        return; // no settings file: the defaults stand
    }
    if (!file) {
        engine::log("Keys: cannot use \"%s\" (%s); default keys kept", path.c_str(),
                    file.why.c_str());
        return;
    }
    applyOverrides(file.bytes, path, names);
}

void WebKeys::applyOverrides(const std::string& json, const std::string& origin,
                             const Names& names) {
    // rapidjson would stop silently at a NUL byte.
    if (json.find('\0') != std::string::npos) {
        engine::log("Keys: \"%s\" holds a NUL byte; default keys kept", origin.c_str());
        return;
    }
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        engine::log("Keys: \"%s\" is not a JSON object (%s at offset %zu); default keys kept",
                    origin.c_str(),
                    doc.HasParseError() ? rapidjson::GetParseError_En(doc.GetParseError())
                                        : "not an object",
                    doc.HasParseError() ? doc.GetErrorOffset() : 0);
        return;
    }
    for (const auto& entry : doc.GetObject()) {
        const std::string name = upper(entry.name.GetString());
        const auto& value = entry.value;
        if (value.IsString() && std::strcmp(value.GetString(), "none") == 0) {
            overrides_[name] = engine::KeyCode::None;
        } else if (auto named = value.IsString() ? names.find(value.GetString()) : names.end();
                   named != names.end()) {
            overrides_[name] = named->second;
        } else if (value.IsInt() && value.GetInt() > 0 && value.GetInt() < 256) {
            overrides_[name] = static_cast<engine::KeyCode>(value.GetInt());
        } else {
            engine::log("Keys: \"%s\": key \"%s\" has no usable value; skipped", origin.c_str(),
                        entry.name.GetString());
        }
    }
}

} // namespace web
