// The player's "keys.json".
#include "tests/fuzz/FuzzTargets.h"

#include "engine/backend/KeyMap.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <vector>

namespace fuzz {

namespace {

// SDL names this key by valid UTF-8 that leads back to it: a keys.json can hold it.
bool nameable(SDL_Keycode key) {
    const char* name = SDL_GetKeyName(key);
    return key != SDLK_UNKNOWN && isUtf8(name) && SDL_GetKeyFromName(name) == key;
}

// Every key the map can hold after reading `input`: those the defaults bind (found once among
// each key of a scancode and each printable character) and those the input names.
std::vector<SDL_Keycode> keysInPlay(const std::string& input) {
    static const std::vector<SDL_Keycode> bound = [] {
        const engine::KeyMap defaults = engine::KeyMap::defaults();
        std::vector<SDL_Keycode> keys;
        const auto consider = [&](SDL_Keycode key) {
            if (defaults.lookup(key) != engine::KeyCode::None) {
                keys.push_back(key);
            }
        };
        for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
            consider(SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(code)));
        }
        for (SDL_Keycode character = ' '; character <= '~'; ++character) {
            consider(character);
        }
        return keys;
    }();
    std::vector<SDL_Keycode> keys = bound;
    rapidjson::Document document;
    if (input.find('\0') == std::string::npos) {
        document.Parse<rapidjson::kParseIterativeFlag>(input.data(), input.size());
    }
    if (!document.HasParseError() && document.IsObject()) {
        for (const auto& entry : document.GetObject()) {
            keys.push_back(SDL_GetKeyFromName(entry.name.GetString()));
        }
    }
    return keys;
}

// The map as a keys.json would say it: each key by its SDL name, with its engine key code or
// "none".
std::string written(const engine::KeyMap& keys, const std::vector<SDL_Keycode>& inPlay) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    for (SDL_Keycode key : inPlay) {
        if (!nameable(key)) {
            continue;
        }
        writer.Key(SDL_GetKeyName(key));
        const engine::KeyCode code = keys.lookup(key);
        if (code == engine::KeyCode::None) {
            writer.String("none");
        } else {
            writer.Int(static_cast<int>(code));
        }
    }
    writer.EndObject();
    return text.GetString();
}

} // namespace

int keymap(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    const std::string input = text(data, size);
    engine::KeyMap keys = engine::KeyMap::defaults();
    const engine::KeyMap::Names names = {{"left", engine::KeyCode::A}};
    keys.applyOverrides(input, "keys.json", names);
    // Its own written form, read into an empty map, is the same map.
    const std::vector<SDL_Keycode> inPlay = keysInPlay(input);
    engine::KeyMap again;
    again.applyOverrides(written(keys, inPlay), "written keys.json", names);
    for (SDL_Keycode key : inPlay) {
        FUZZ_CHECK(!nameable(key) || again.lookup(key) == keys.lookup(key));
    }
    return 0;
}

} // namespace fuzz
