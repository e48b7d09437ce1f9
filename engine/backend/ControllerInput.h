#pragma once

#include "engine/backend/HeldKeys.h"

#include <SDL.h>

#include <map>
#include <set>

namespace engine {

// Game controllers as keys: the d-pad and the left stick run left (A) and right (D), the
// A button jumps (W), B and Back go back (Escape). The stick has a dead zone around its
// centre. Pads are opened as they are plugged in and let go of what they held when pulled.
class ControllerInput {
public:
    explicit ControllerInput(HeldKeys& keys) : keys_(keys) {}
    ~ControllerInput();
    ControllerInput(const ControllerInput&) = delete;
    ControllerInput& operator=(const ControllerInput&) = delete;

    // True when the event was a controller's.
    bool handle(const SDL_Event& event);
    // Lets go of every button and stick direction held (the pads stay open).
    void releaseAll();

    // Stick travel, out of 32767, that still counts as centred.
    static constexpr int kDeadZone = 8000;

private:
    struct Pad {
        SDL_GameController* controller = nullptr; // nullptr for pads not opened here
        std::set<Uint8> buttons;                  // mapped buttons held down
        KeyCode stick = KeyCode::None;            // the direction its stick holds
    };

    static KeyCode buttonCode(Uint8 button);
    void added(int deviceIndex);
    void removed(SDL_JoystickID id);
    void button(SDL_JoystickID id, Uint8 button, bool pressed);
    void axis(SDL_JoystickID id, Uint8 axis, Sint16 value);
    void letGo(Pad& pad);

    HeldKeys& keys_;
    std::map<SDL_JoystickID, Pad> pads_;
};

} // namespace engine
