#pragma once

#include "engine/core/KeyCode.h"
#include "game/app/KeySetup.h"

#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

// What the keyboard's and the controller's set-up share: the player's changes kept as a JSON
// object of the device's key names and what each sends ({"K": "jump", "W": "none"}: K works
// jump, W nothing), the rows' five controls, each on one key of its own. Putting a control on
// a key takes it off its previous one (a default key is then stored as "none"); a key that
// works another control is refused; a reset forgets the controls' entries. Entries the set-up
// does not concern (the player's own lines) are kept as they are.
class ControlBindings : public KeySetup {
public:
    // The control names as stored, each as the engine code it sends.
    using Names = std::map<std::string, engine::KeyCode>;
    // Each control with the name of its default key, in the device's names.
    using Defaults = std::vector<std::pair<std::string, std::string>>;

    std::string keyOf(const std::string& control) const override;
    void listen(std::function<void(const std::string& key)> heard) override;
    // True while the panel waits for a key of this device, or for any to give up the other's.
    bool waiting() const { return static_cast<bool>(heard_); }
    std::string bind(const std::string& control, const std::string& key) override;
    std::string reset() override;

protected:
    // noun names a key in messages ("key", "button").
    ControlBindings(const Names& names, Defaults defaults, std::string noun,
                    std::function<void()> changed);

    // A key of the device pressed; true when a wait took it (the game must not hear it). A
    // key that works back gives up the wait.
    bool pressed(int key);

    // The device's own: its keys (by its number, -1 for a name that is none of them), the
    // name a key is stored under and shown by, and the code a key sends as things stand.
    virtual int keyNamed(const std::string& name) const = 0;
    virtual std::string storedName(int key) const = 0;
    virtual std::string shownName(int key) const { return storedName(key); }
    virtual engine::KeyCode sentBy(int key) const = 0;
    // The entries as stored (an object; a missing store is an empty one), and stored back:
    // "" or why not, in one line.
    virtual std::string read(rapidjson::Document& entries) const = 0;
    virtual std::string write(const rapidjson::Document& entries) = 0;

private:
    const std::string* defaultKey(const std::string& control) const;
    // Why the key may not be the control's; "" when it may.
    std::string refusal(const std::string& control, int key) const;
    bool namesControl(const rapidjson::Value& value) const;
    std::string store(const rapidjson::Document& entries);

    const Names& names_;
    Defaults defaults_;
    std::string noun_;
    std::function<void()> changed_;
    std::function<void(const std::string&)> heard_;
};

} // namespace desktop
