/*
 * Turns the browser's gamepad snapshots into key presses and releases. The browser is asked for
 * state, not events, so pads_ remembers what each pad held at the last poll and only the
 * differences reach keys_. Buttons go through a set per pad, stick directions through hold, and
 * letGo undoes both when a pad goes or everything must be released.
 */
#include "hosts/web/WebGamepads.h"

#include <emscripten/html5.h>

#include <cstring>
#include <iterator>

namespace web {

engine::KeyCode WebGamepads::buttonCode(int button) {
    // The standard layout's button numbers.
    static constexpr engine::KeyCode kButtons[] = {
        engine::KeyCode::PadA,
        engine::KeyCode::PadB,
        engine::KeyCode::PadX,
        engine::KeyCode::PadY,
        engine::KeyCode::PadLeftShoulder,
        engine::KeyCode::PadRightShoulder,
        engine::KeyCode::None,
        engine::KeyCode::None, // the triggers
        engine::KeyCode::PadBack,
        engine::KeyCode::PadStart,
        engine::KeyCode::PadLeftStick,
        engine::KeyCode::PadRightStick,
        engine::KeyCode::PadUp,
        engine::KeyCode::PadDown,
        engine::KeyCode::PadLeft,
        engine::KeyCode::PadRight,
        engine::KeyCode::PadGuide,
    };
    // Buttons 6 and 7, negative numbers and those from 17 up all give None, which poll skips.
    return button >= 0 && button < static_cast<int>(std::size(kButtons)) ? kButtons[button]
                                                                         : engine::KeyCode::None;
}

void WebGamepads::poll() {
    // Takes the snapshot that the count and status calls below read, so it has to come first.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        return; // no Gamepad API here
    }
    const int count = emscripten_get_num_gamepads();
    std::set<int> seen;
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(index, &state) != EMSCRIPTEN_RESULT_SUCCESS ||
            !state.connected || std::strcmp(state.mapping, "standard") != 0) {
            continue;
        }
        // A pad skipped above stays out of seen, so the last loop treats it as pulled out.
        seen.insert(index);
        Pad& pad = pads_[index];
        for (int button = 0; button < state.numButtons && button < 64; ++button) {
            const engine::KeyCode code = buttonCode(button);
            if (code == engine::KeyCode::None) {
                continue;
            }
            const bool down = state.digitalButton[button] != 0;
            // insert and erase report whether the set changed: a button held over ten polls is
            // pressed once.
            if (down && pad.buttons.insert(button).second) {
                keys_.press(code);
            } else if (!down && pad.buttons.erase(button)) {
                keys_.release(code);
            }
        }
        // The standard layout's y axis grows downwards, as SDL's does.
        const auto direction = [&](int axis, engine::KeyCode low, engine::KeyCode high) {
            // A missing axis reads as centred, and so does a value exactly at the dead zone's
            // edge.
            const double value = state.numAxes > axis ? state.axis[axis] : 0;
            return value < -kDeadZone ? low : value > kDeadZone ? high : engine::KeyCode::None;
        };
        hold(pad.stickX, direction(0, engine::KeyCode::StickLeft, engine::KeyCode::StickRight));
        hold(pad.stickY, direction(1, engine::KeyCode::StickUp, engine::KeyCode::StickDown));
    }
    // A pad pulled out lets go of what it held.
    for (auto it = pads_.begin(); it != pads_.end();) {
        if (seen.count(it->first)) {
            ++it;
        } else {
            letGo(it->second);
            it = pads_.erase(it);
        }
    }
}

void WebGamepads::hold(engine::KeyCode& held, engine::KeyCode direction) {
    if (direction == held) {
        return;
    }
    // The old direction goes first: a stick flicked from left to right between two polls releases
    // StickLeft, then presses StickRight.
    if (held != engine::KeyCode::None) {
        keys_.release(held);
    }
    held = direction;
    if (direction != engine::KeyCode::None) {
        keys_.press(direction);
    }
}

// The pads stay in pads_ with nothing held, so a button still down at the next poll is pressed
// anew.
void WebGamepads::releaseAll() {
    for (auto& [index, pad] : pads_) {
        letGo(pad);
    }
}

void WebGamepads::letGo(Pad& pad) {
    for (int button : pad.buttons) {
        keys_.release(buttonCode(button));
    }
    pad.buttons.clear();
    hold(pad.stickX, engine::KeyCode::None);
    hold(pad.stickY, engine::KeyCode::None);
}

} // namespace web
