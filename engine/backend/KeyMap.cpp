#include "engine/backend/KeyMap.h"

#include "engine/base/Log.h"
#include "engine/platform/ReadFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstring>
#include <optional>

namespace engine {

namespace {

// A full keys.json names a few dozen keys (about 1 KB).
constexpr std::size_t kMaxFileBytes = 64 * 1024;

struct Control {
    const char* name;
    KeyCode code;
};

constexpr Control kControls[] = {
    {"left", KeyCode::A},
    {"right", KeyCode::D},
    {"jump", KeyCode::W},
    {"back", KeyCode::Escape},
    {"backspace", KeyCode::Backspace},
    {"return", KeyCode::Return},
};

std::optional<KeyCode> controlCode(const char* name) {
    for (const Control& control : kControls) {
        if (std::strcmp(control.name, name) == 0) {
            return control.code;
        }
    }
    return std::nullopt;
}

} // namespace

KeyMap KeyMap::defaults() {
    KeyMap map;
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_LEFT, KeyCode::A},
        {SDLK_d, KeyCode::D},
        {SDLK_RIGHT, KeyCode::D},
        {SDLK_w, KeyCode::W},
        {SDLK_UP, KeyCode::W},
        {SDLK_SPACE, KeyCode::W},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
    };
    for (const auto& [key, code] : keys) {
        map.bind(key, code);
    }
    return map;
}

KeyCode KeyMap::lookup(SDL_Keycode key) const {
    auto it = keys_.find(key);
    return it == keys_.end() ? KeyCode::None : it->second;
}

void KeyMap::bind(SDL_Keycode key, KeyCode code) {
    keys_[key] = code;
}

void KeyMap::unbind(SDL_Keycode key) {
    keys_.erase(key);
}

void KeyMap::loadOverrides(const std::string& path) {
    const FileRead file = readFile(path, kMaxFileBytes);
    if (file.status == FileRead::Status::Missing) {
        return; // no settings file: the defaults stand
    }
    if (!file) {
        log("Keys: cannot use \"%s\" (%s); default keys kept", path.c_str(), file.why.c_str());
        return;
    }
    applyOverrides(file.bytes, path);
}

void KeyMap::applyOverrides(const std::string& json, const std::string& origin) {
    // rapidjson would stop silently at a NUL byte.
    if (json.find('\0') != std::string::npos) {
        log("Keys: \"%s\" holds a NUL byte; default keys kept", origin.c_str());
        return;
    }
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        log("Keys: \"%s\" is not a JSON object (%s at offset %zu); default keys kept",
            origin.c_str(),
            doc.HasParseError() ? rapidjson::GetParseError_En(doc.GetParseError())
                                : "not an object",
            doc.HasParseError() ? doc.GetErrorOffset() : 0);
        return;
    }
    for (const auto& entry : doc.GetObject()) {
        const char* name = entry.name.GetString();
        const SDL_Keycode key = SDL_GetKeyFromName(name);
        if (key == SDLK_UNKNOWN) {
            log("Keys: \"%s\": unknown key \"%s\"; skipped", origin.c_str(), name);
            continue;
        }
        const auto& value = entry.value;
        if (value.IsString() && std::strcmp(value.GetString(), "none") == 0) {
            unbind(key);
        } else if (auto control =
                       value.IsString() ? controlCode(value.GetString()) : std::nullopt) {
            bind(key, *control);
        } else if (value.IsInt() && value.GetInt() > 0 && value.GetInt() < 256) {
            bind(key, static_cast<KeyCode>(value.GetInt()));
        } else {
            log("Keys: \"%s\": key \"%s\" has no usable value; skipped", origin.c_str(), name);
        }
    }
}

} // namespace engine
