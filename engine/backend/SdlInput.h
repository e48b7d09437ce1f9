#pragma once

#include "engine/backend/ControllerInput.h"
#include "engine/backend/HeldKeys.h"
#include "engine/backend/InputSink.h"
#include "engine/backend/KeyMap.h"

#include <SDL.h>

#include <map>
#include <utility>

namespace engine {

// Turns SDL input events into the engine's: the left mouse button is touch 0, each finger
// on a touch screen a further touch (1, 2, ... while it is down), keys go through the
// KeyMap, game controllers through ControllerInput. Key repeats are not passed on; a mouse
// moved with no button down is passed on as a pointer move.
class SdlInput {
public:
    SdlInput(InputSink& sink, KeyMap keys);

    // True when the event was input (and was handled here).
    bool handle(const SDL_Event& event);
    // Lets go of every key and cancels every touch (the app went to the background).
    void releaseAll();
    // The player changed the keys: from now on keys send what the new map says.
    void setKeys(KeyMap keys) { keys_ = std::move(keys); }
    // The same for the controllers' buttons.
    void setButtons(const ControllerInput::Buttons& buttons) { controllers_.setButtons(buttons); }
    // Window size in SDL's window units and in output pixels (they differ on high-density
    // screens); mouse and finger positions are scaled by them.
    void setWindowSize(int windowW, int windowH, int outputW, int outputH);

private:
    void key(const SDL_KeyboardEvent& event);
    void mouseButton(const SDL_MouseButtonEvent& event);
    void mouseMotion(const SDL_MouseMotionEvent& event);
    void finger(const SDL_TouchFingerEvent& event, Uint32 type);
    int freeTouchId() const;

    InputSink& sink_;
    KeyMap keys_;
    HeldKeys held_;
    ControllerInput controllers_;
    bool mouseDown_ = false;
    Vec2 mouseAt_;
    struct Finger {
        int id;
        Vec2 at;
    };
    std::map<SDL_FingerID, Finger> fingers_;
    float pixelsPerUnitX_ = 1;
    float pixelsPerUnitY_ = 1;
    // Output pixels, for finger positions (SDL gives them as fractions of the window).
    float outputW_ = 0;
    float outputH_ = 0;
};

} // namespace engine
