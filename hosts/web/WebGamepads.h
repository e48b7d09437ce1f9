#pragma once

#include "engine/backend/HeldKeys.h"

#include <map>
#include <set>

namespace web {

// The Gamepad API's pads as the desktop's controllers: on the browser's standard layout each
// button sends its own engine code (PadA, PadStart, PadLeft for the d-pad's left) and the left
// stick its four directions, each axis with the desktop's dead zone; what they do is the
// game's to say. The browser offers no events for pads: poll() reads them once per frame.
class WebGamepads {
public:
    explicit WebGamepads(engine::HeldKeys& keys) : keys_(keys) {}

    void poll();
    // Lets go of everything held (the page was hidden).
    void releaseAll();

    // Stick travel, as a fraction of full, that still counts as centred (8000 of 32767).
    static constexpr double kDeadZone = 8000.0 / 32767.0;

private:
    struct Pad {
        std::set<int> buttons; // mapped buttons held down
        engine::KeyCode stickX = engine::KeyCode::None;
        engine::KeyCode stickY = engine::KeyCode::None;
    };
    static engine::KeyCode buttonCode(int button);
    void hold(engine::KeyCode& held, engine::KeyCode direction);
    void letGo(Pad& pad);

    engine::HeldKeys& keys_;
    std::map<int, Pad> pads_;
};

} // namespace web
