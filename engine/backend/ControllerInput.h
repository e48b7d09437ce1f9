#pragma once

#include "engine/backend/HeldKeys.h"

#include <SDL.h>

#include <array>
#include <map>

namespace engine {

// Game controllers as keys: by default each button sends its own engine code (PadA, PadStart,
// PadLeft for the d-pad's left), and the left stick its four directions (StickLeft ...
// StickDown), each axis with a dead zone around its centre; what they do is the game's to
// say. The player may have buttons send other codes (setButtons). Pads are opened as they are
// plugged in and let go of what they held when pulled.
class ControllerInput {
public:
    // The code each SDL controller button sends (KeyCode::None: nothing).
    using Buttons = std::array<KeyCode, SDL_CONTROLLER_BUTTON_MAX>;

    explicit ControllerInput(HeldKeys& keys) : keys_(keys), buttons_(defaultButtons()) {}
    ~ControllerInput();
    ControllerInput(const ControllerInput&) = delete;
    ControllerInput& operator=(const ControllerInput&) = delete;

    // True when the event was a controller's.
    bool handle(const SDL_Event& event);
    // Lets go of every button and stick direction held (the pads stay open).
    void releaseAll();
    // From now on buttons send these; a button held meanwhile sends its old code's release.
    void setButtons(const Buttons& buttons) { buttons_ = buttons; }
    static Buttons defaultButtons();

    // Stick travel, out of 32767, that still counts as centred.
    static constexpr int kDeadZone = 8000;

private:
    struct Pad {
        SDL_GameController* controller = nullptr; // nullptr for pads not opened here
        std::map<Uint8, KeyCode> buttons;         // buttons held down, with what they sent
        KeyCode stickX = KeyCode::None;           // the directions its stick holds
        KeyCode stickY = KeyCode::None;
    };

    void added(int deviceIndex);
    void removed(SDL_JoystickID id);
    void button(SDL_JoystickID id, Uint8 button, bool pressed);
    void axis(SDL_JoystickID id, Uint8 axis, Sint16 value);
    void letGo(Pad& pad);
    // Moves a stick axis's held direction to `direction` (None: centred).
    void hold(KeyCode& held, KeyCode direction);

    HeldKeys& keys_;
    Buttons buttons_;
    std::map<SDL_JoystickID, Pad> pads_;
};

} // namespace engine
