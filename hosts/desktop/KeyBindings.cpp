/*
 * Ties the shared control bindings to SDL key names and a JSON file. The key map is held in
 * memory, loaded at construction and again after each successful write, so key lookups never open
 * the file. Reading and writing report failure as text, and an empty text means success.
 */
#include "hosts/desktop/KeyBindings.h"

#include "engine/base/JsonText.h"
#include "engine/platform/ReadFile.h"
#include "engine/platform/WriteFileAtomically.h"
#include "game/app/ControlMap.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <utility>

namespace desktop {

namespace {

// The same bound as the window's reader: larger is not a key file.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

} // namespace

// keys_ is built by load(), which reads path_, so path_ must stay declared before keys_ in the
// class.
KeyBindings::KeyBindings(std::string folder, std::function<void()> changed)
    : ControlBindings(
          ControlMap::fileNames(),
          {{"left", "A"}, {"right", "D"}, {"jump", "W"}, {"pause", "Pause"}, {"back", "Escape"}},
          "key", std::move(changed)),
      path_(std::move(folder) + kFileName), keys_(load()) {}

engine::KeyMap KeyBindings::load() const {
    engine::KeyMap keys = engine::KeyMap::defaults();
    keys.loadOverrides(path_, ControlMap::fileNames());
    return keys;
}

int KeyBindings::keyNamed(const std::string& name) const {
    // SDL answers SDLK_UNKNOWN for a name it does not know; here that becomes -1.
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    return key == SDLK_UNKNOWN ? -1 : static_cast<int>(key);
}

std::string KeyBindings::storedName(int key) const {
    return SDL_GetKeyName(static_cast<SDL_Keycode>(key));
}

engine::KeyCode KeyBindings::sentBy(int key) const {
    return keyMap().lookup(static_cast<SDL_Keycode>(key));
}

std::string KeyBindings::read(rapidjson::Document& entries) const {
    const engine::FileRead file = engine::readFile(path_, kMaxFileBytes);
    // No file yet counts as an empty set of entries, so a first change can create it.
    if (file.status == engine::FileRead::Status::Missing) {
        entries.SetObject();
        return "";
    }
    // What the window's reader refuses is not rewritten: a NUL byte would lose the rest.
    if (file && !engine::jsonTextFault(file.bytes)) {
        entries.Parse<rapidjson::kParseValidateEncodingFlag>(file.bytes.c_str(), file.bytes.size());
    }
    // Malformed JSON and a root that is not an object, such as [1], end here too.
    if (!file || !entries.IsObject()) {
        return "keys.json cannot be read, so it is left as it is";
    }
    return "";
}

std::string KeyBindings::write(const rapidjson::Document& entries) {
    rapidjson::StringBuffer text;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(text);
    entries.Accept(writer);
    std::string error;
    if (!engine::writeFileAtomically(path_, text.GetString(), text.GetSize(), error)) {
        return "keys.json cannot be written: " + error;
    }
    // Reached only once the file is replaced, so a failed write leaves the old map in force.
    keys_ = load();
    return "";
}

} // namespace desktop
