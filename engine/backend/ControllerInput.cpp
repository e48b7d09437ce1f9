/*
 * Turns SDL game controller events into presses and releases on the shared HeldKeys. handle()
 * passes each event to added, removed, button or axis, which keep one Pad record per joystick
 * instance id: the open handle, the code sent by each button that is down, and the direction held
 * on each axis of the left stick. Presses passed on are recorded there, so a release through the
 * button, the stick, unplugging or releaseAll() sends the code that was pressed, and sends it
 * once.
 */
#include "engine/backend/ControllerInput.h"

#include "engine/base/Log.h"

#include <utility>

namespace engine {

ControllerInput::~ControllerInput() {
    for (auto& [id, pad] : pads_) {
        // An entry made by a button or axis event alone has no handle to close.
        if (pad.controller) {
            SDL_GameControllerClose(pad.controller);
        }
    }
}

bool ControllerInput::handle(const SDL_Event& event) {
    switch (event.type) {
    // For this event SDL gives a device index in which; the other events handled here carry the
    // joystick instance id.
    case SDL_CONTROLLERDEVICEADDED:
        added(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        removed(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        button(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        axis(event.caxis.which, event.caxis.axis, event.caxis.value);
        return true;
    default:
        return false;
    }
}

ControllerInput::Buttons ControllerInput::defaultButtons() {
    static constexpr std::pair<SDL_GameControllerButton, KeyCode> kButtons[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::PadA},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::PadB},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::PadX},
        {SDL_CONTROLLER_BUTTON_Y, KeyCode::PadY},
        {SDL_CONTROLLER_BUTTON_BACK, KeyCode::PadBack},
        {SDL_CONTROLLER_BUTTON_GUIDE, KeyCode::PadGuide},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::PadStart},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, KeyCode::PadLeftStick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, KeyCode::PadRightStick},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::PadLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::PadRightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::PadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::PadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::PadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::PadRight},
    };
    Buttons buttons;
    // Buttons the table above leaves out keep None and so send nothing.
    buttons.fill(KeyCode::None);
    for (const auto& [button, code] : kButtons) {
        buttons[static_cast<std::size_t>(button)] = code;
    }
    return buttons;
}

void ControllerInput::added(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log("Input: cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    // Device indexes shift as pads come and go, while the instance id stays the same for one
    // connection, so it is the key of pads_.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    Pad& pad = pads_[id];
    if (pad.controller) {
        // Opening a controller again only raises SDL's reference count, so this gives back the
        // extra reference and the first handle stays valid.
        SDL_GameControllerClose(controller); // already open: SDL reports some pads twice
        return;
    }
    pad.controller = controller;
    log("Input: game controller \"%s\" connected", SDL_GameControllerName(controller));
}

void ControllerInput::removed(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) {
        return;
    }
    // Must come before the erase, which drops the only record of what this pad holds down.
    letGo(it->second);
    if (it->second.controller) {
        SDL_GameControllerClose(it->second.controller);
    }
    pads_.erase(it);
}

void ControllerInput::button(SDL_JoystickID id, Uint8 button, bool pressed) {
    Pad& pad = pads_[id];
    if (pressed) {
        const KeyCode code = button < buttons_.size() ? buttons_[button] : KeyCode::None;
        // Each button counts once, however often SDL repeats it.
        if (code != KeyCode::None && pad.buttons.emplace(button, code).second) {
            keys_.press(code);
        }
    } else if (auto held = pad.buttons.find(button); held != pad.buttons.end()) {
        // What it sent when it went down: the map may have changed since.
        keys_.release(held->second);
        pad.buttons.erase(held);
    }
}

void ControllerInput::axis(SDL_JoystickID id, Uint8 axis, Sint16 value) {
    const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!x && axis != SDL_CONTROLLER_AXIS_LEFTY) {
        return;
    }
    // SDL's y axis grows downwards.
    const KeyCode toLow = x ? KeyCode::StickLeft : KeyCode::StickUp;
    const KeyCode toHigh = x ? KeyCode::StickRight : KeyCode::StickDown;
    // Both limits are exclusive: on the x axis 8000 and -8000 still count as centred, 8001 holds
    // StickRight and -8001 holds StickLeft.
    const KeyCode direction = value < -kDeadZone  ? toLow
                              : value > kDeadZone ? toHigh
                                                  : KeyCode::None;
    Pad& pad = pads_[id];
    hold(x ? pad.stickX : pad.stickY, direction);
}

void ControllerInput::hold(KeyCode& held, KeyCode direction) {
    // A moving stick reports many values in one direction; only a change of direction may reach
    // keys_, or its count of holds would grow with each event.
    if (direction == held) {
        return;
    }
    // A stick flicked from left to right may skip the centre, so the old direction is released
    // before the new one is pressed.
    if (held != KeyCode::None) {
        keys_.release(held);
    }
    held = direction;
    if (direction != KeyCode::None) {
        keys_.press(direction);
    }
}

void ControllerInput::letGo(Pad& pad) {
    for (const auto& [button, code] : pad.buttons) {
        keys_.release(code);
    }
    // With the records gone, the SDL button-up that may still follow finds nothing and sends no
    // second release.
    pad.buttons.clear();
    hold(pad.stickX, KeyCode::None);
    hold(pad.stickY, KeyCode::None);
}

void ControllerInput::releaseAll() {
    for (auto& [id, pad] : pads_) {
        letGo(pad);
    }
}

} // namespace engine
