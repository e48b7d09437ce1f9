#pragma once

#include <functional>
#include <string>

// The keyboard set-up a host may offer the options panel. Controls go by the names the
// host's key file gives them ("left", "right", "jump", "pause", "back"), keys by the host's
// own names ("W", "Space"). Every change is applied at once and kept.
class KeySetup {
public:
    virtual ~KeySetup() = default;

    // The key the control is on.
    virtual std::string keyOf(const std::string& control) const = 0;
    // Hands the next key pressed to `heard` instead of to the game; Escape hands "" (the
    // player changed their mind).
    virtual void listen(std::function<void(const std::string& key)> heard) = 0;
    // Puts the control on the key. "" when done, else why not in one line (the key works
    // another control, the file could not be written).
    virtual std::string bind(const std::string& control, const std::string& key) = 0;
    // Puts every control back on its default key; "" or why not.
    virtual std::string reset() = 0;
};
