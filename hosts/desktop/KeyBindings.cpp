#include "hosts/desktop/KeyBindings.h"

#include "engine/base/JsonText.h"
#include "engine/platform/ReadFile.h"
#include "engine/platform/WriteFileAtomically.h"
#include "game/app/ControlMap.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <utility>

namespace desktop {

namespace {

// The same bound as the window's reader: larger is not a key file.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The panel's controls and the key each is on when the file says nothing of it.
constexpr std::pair<const char*, const char*> kDefaults[] = {
    {"left", "A"}, {"right", "D"}, {"jump", "W"}, {"pause", "Pause"}, {"back", "Escape"},
};

const char* defaultKey(const std::string& control) {
    for (const auto& [name, key] : kDefaults) {
        if (control == name) {
            return key;
        }
    }
    return nullptr;
}

bool isControl(const rapidjson::Value& value) {
    return value.IsString() && defaultKey(value.GetString());
}

bool sameKey(const char* a, const char* b) {
    return SDL_GetKeyFromName(a) == SDL_GetKeyFromName(b);
}

// The control a key works in a level, by its file name; "" for none.
std::string controlName(engine::KeyCode code) {
    const Control control = ControlMap::inLevel(code);
    if (control == Control::None) {
        return "";
    }
    for (const auto& [name, sent] : ControlMap::fileNames()) {
        if (defaultKey(name) && ControlMap::inLevel(sent) == control) {
            return name;
        }
    }
    return "";
}

} // namespace

KeyBindings::KeyBindings(std::string folder, std::function<void()> changed)
    : path_(std::move(folder) + kFileName), changed_(std::move(changed)) {}

engine::KeyMap KeyBindings::keyMap() const {
    engine::KeyMap keys = engine::KeyMap::defaults();
    keys.loadOverrides(path_, ControlMap::fileNames());
    return keys;
}

std::string KeyBindings::keyOf(const std::string& control) const {
    const engine::FileRead file = engine::readFile(path_, kMaxFileBytes);
    rapidjson::Document doc;
    if (file && !engine::jsonTextFault(file.bytes)) {
        doc.Parse(file.bytes.c_str(), file.bytes.size());
    }
    std::string key = defaultKey(control) ? defaultKey(control) : "";
    if (doc.IsObject()) {
        for (const auto& entry : doc.GetObject()) {
            if (entry.value.IsString() && control == entry.value.GetString() &&
                SDL_GetKeyFromName(entry.name.GetString()) != SDLK_UNKNOWN) {
                key = entry.name.GetString();
            }
        }
    }
    return key;
}

void KeyBindings::listen(std::function<void(const std::string&)> heard) {
    heard_ = std::move(heard);
}

bool KeyBindings::keyPressed(SDL_Keycode key) {
    if (!heard_) {
        return false;
    }
    auto heard = std::move(heard_);
    heard_ = nullptr;
    heard(key == SDLK_ESCAPE ? "" : SDL_GetKeyName(key));
    return true;
}

namespace {

// The file as an object to change: a missing file is an empty one; anything else that is
// not an object is the player's and is not overwritten.
std::string readObject(const std::string& path, rapidjson::Document& doc) {
    const engine::FileRead file = engine::readFile(path, kMaxFileBytes);
    if (file.status == engine::FileRead::Status::Missing) {
        doc.SetObject();
        return "";
    }
    // What the window's reader refuses is not rewritten: a NUL byte would lose the rest.
    if (file && !engine::jsonTextFault(file.bytes)) {
        doc.Parse<rapidjson::kParseValidateEncodingFlag>(file.bytes.c_str(), file.bytes.size());
    }
    if (!file || !doc.IsObject()) {
        return "keys.json cannot be read, so it is left as it is";
    }
    return "";
}

std::string writeObject(const std::string& path, const rapidjson::Document& doc) {
    rapidjson::StringBuffer text;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(text);
    doc.Accept(writer);
    std::string error;
    if (!engine::writeFileAtomically(path, text.GetString(), text.GetSize(), error)) {
        return "keys.json cannot be written: " + error;
    }
    return "";
}

} // namespace

std::string KeyBindings::bind(const std::string& control, const std::string& key) {
    if (!defaultKey(control) || SDL_GetKeyFromName(key.c_str()) == SDLK_UNKNOWN) {
        return key + " cannot be set here";
    }
    const std::string taken = controlName(keyMap().lookup(SDL_GetKeyFromName(key.c_str())));
    if (!taken.empty() && taken != control) {
        return key + " is already " + taken + "; pick another key";
    }
    rapidjson::Document doc;
    if (std::string error = readObject(path_, doc); !error.empty()) {
        return error;
    }
    for (auto entry = doc.MemberBegin(); entry != doc.MemberEnd();) {
        const bool stale = sameKey(entry->name.GetString(), key.c_str()) ||
                           (entry->value.IsString() && control == entry->value.GetString());
        entry = stale ? doc.EraseMember(entry) : entry + 1;
    }
    doc.AddMember(rapidjson::Value(key.c_str(), doc.GetAllocator()),
                  rapidjson::Value(control.c_str(), doc.GetAllocator()), doc.GetAllocator());
    if (std::string error = writeObject(path_, doc); !error.empty()) {
        return error;
    }
    changed_();
    return "";
}

std::string KeyBindings::reset() {
    rapidjson::Document doc;
    if (std::string error = readObject(path_, doc); !error.empty()) {
        return error;
    }
    for (auto entry = doc.MemberBegin(); entry != doc.MemberEnd();) {
        bool stale = isControl(entry->value);
        for (const auto& [name, key] : kDefaults) {
            stale = stale || sameKey(entry->name.GetString(), key);
        }
        entry = stale ? doc.EraseMember(entry) : entry + 1;
    }
    if (std::string error = writeObject(path_, doc); !error.empty()) {
        return error;
    }
    changed_();
    return "";
}

} // namespace desktop
