/*
 * Works out which key each control is on from the defaults and a stored JSON object of changes.
 * Lookups, binds and resets read that object afresh, so no copy is held here; binds and resets
 * edit it and pass it to store, which writes it and announces the change. The subclass supplies
 * the device's key numbers, names, sent codes and storage. Apart from this, listen arms a wait
 * that the next key press ends.
 */
#include "hosts/desktop/ControlBindings.h"

#include "game/app/ControlMap.h"

#include <algorithm>

namespace desktop {

// names is kept by reference, so the map must outlive this object.
ControlBindings::ControlBindings(const Names& names, Defaults defaults, std::string noun,
                                 std::function<void()> changed)
    : names_(names), defaults_(std::move(defaults)), noun_(std::move(noun)),
      changed_(std::move(changed)) {}

const std::string* ControlBindings::defaultKey(const std::string& control) const {
    for (const auto& [name, key] : defaults_) {
        if (control == name) {
            return &key;
        }
    }
    return nullptr;
}

bool ControlBindings::namesControl(const rapidjson::Value& value) const {
    return value.IsString() && defaultKey(value.GetString());
}

std::string ControlBindings::keyOf(const std::string& control) const {
    const std::string* fallback = defaultKey(control);
    if (!fallback) {
        return "";
    }
    rapidjson::Document entries;
    if (!read(entries).empty()) {
        entries.SetObject(); // what the device reads from an unreadable store: nothing
    }
    const int original = keyNamed(*fallback);
    // Starts on the default and lets the entries move it, in whatever order they come. With jump
    // on Space by default, {"Space": "none", "K": "jump"} goes to -1 and then K; reversed, it goes
    // to K, and Space no longer matters since on has left the default.
    int on = original;
    for (const auto& entry : entries.GetObject()) {
        const int key = keyNamed(entry.name.GetString());
        if (key < 0) {
            continue;
        }
        if (entry.value.IsString() && control == entry.value.GetString()) {
            on = key;
        } else if (key == original && on == original) {
            on = -1; // the default key was given another job, or none
        }
    }
    return on < 0 ? "none" : shownName(on);
}

void ControlBindings::listen(std::function<void(const std::string&)> heard) {
    heard_ = std::move(heard);
}

bool ControlBindings::pressed(int key) {
    if (!heard_) {
        return false;
    }
    // The wait is cleared before the call, so the callback can call listen again without losing
    // the new wait.
    auto heard = std::move(heard_);
    heard_ = nullptr;
    heard(ControlMap::inLevel(sentBy(key)) == Control::Back ? "" : shownName(key));
    return true;
}

std::string ControlBindings::refusal(const std::string& control, int key) const {
    // at throws for an unknown name, so each control in defaults_ must also be in names_.
    const engine::KeyCode own = names_.at(control);
    const engine::KeyCode sent = sentBy(key);
    const Control inLevel = ControlMap::inLevel(sent);
    // A key that already does this control's job passes, so binding it again is no conflict.
    if (inLevel != Control::None && inLevel != ControlMap::inLevel(own)) {
        for (const auto& [name, code] : names_) {
            if (defaultKey(name) && ControlMap::inLevel(code) == inLevel) {
                return shownName(key) + " is already " + name + "; pick another " + noun_;
            }
        }
    }
    // A key with a job on the menus alone would lose it there.
    const Control inMenus = ControlMap::inMenus(sent);
    if (inLevel == Control::None && inMenus != Control::None &&
        inMenus != ControlMap::inMenus(own)) {
        return shownName(key) + " is needed on the menus; pick another " + noun_;
    }
    return "";
}

std::string ControlBindings::bind(const std::string& control, const std::string& name) {
    const std::string* fallback = defaultKey(control);
    const int key = keyNamed(name);
    if (!fallback || key < 0) {
        return name + " cannot be set here";
    }
    if (std::string why = refusal(control, key); !why.empty()) {
        return why;
    }
    rapidjson::Document entries;
    // Unlike in keyOf, an unreadable store stops the change here, so it is not overwritten.
    if (std::string error = read(entries); !error.empty()) {
        return error;
    }
    // Drops the key's old entry and the control's old key. EraseMember returns the following
    // member, so only a kept entry steps on.
    for (auto entry = entries.MemberBegin(); entry != entries.MemberEnd();) {
        const bool stale = keyNamed(entry->name.GetString()) == key ||
                           (entry->value.IsString() && control == entry->value.GetString());
        entry = stale ? entries.EraseMember(entry) : entry + 1;
    }
    const int original = keyNamed(*fallback);
    auto& allocator = entries.GetAllocator();
    const auto add = [&](int at, const std::string& value) {
        // Passing the allocator makes rapidjson copy the text, which the temporary name needs.
        entries.AddMember(rapidjson::Value(storedName(at).c_str(), allocator),
                          rapidjson::Value(value.c_str(), allocator), allocator);
    };
    // Back on its default key the control needs no entry: {"Space": "none", "K": "jump"} with jump
    // put on Space ends up empty.
    if (key != original) {
        const auto& all = entries.GetObject();
        const bool listed = std::any_of(all.begin(), all.end(), [&](const auto& entry) {
            return keyNamed(entry.name.GetString()) == original;
        });
        // A default key already listed, perhaps for another control, keeps its entry; AddMember
        // would not notice a duplicate.
        if (!listed) {
            add(original, "none"); // the control's default key no longer works it
        }
        add(key, control);
    }
    return store(entries);
}

std::string ControlBindings::reset() {
    rapidjson::Document entries;
    if (std::string error = read(entries); !error.empty()) {
        return error;
    }
    for (auto entry = entries.MemberBegin(); entry != entries.MemberEnd();) {
        // An entry goes if its value is one of the controls or its key is a default one, which
        // also clears the "none" marks.
        bool stale = namesControl(entry->value);
        for (const auto& [control, key] : defaults_) {
            stale = stale || keyNamed(entry->name.GetString()) == keyNamed(key);
        }
        entry = stale ? entries.EraseMember(entry) : entry + 1;
    }
    return store(entries);
}

std::string ControlBindings::store(const rapidjson::Document& entries) {
    if (std::string error = write(entries); !error.empty()) {
        return error;
    }
    // Reached only after a successful write, so listeners never hear of a change that was not
    // stored.
    changed_();
    return "";
}

} // namespace desktop
