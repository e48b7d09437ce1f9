#pragma once

#include "engine/core/KeyCode.h"
#include "game/app/Control.h"

#include <map>
#include <string>

// Which control each engine key works, in a level and on menus. Keyboard: A and the left
// arrow are left, D and the right arrow right, W, the up arrow and Space jump; on menus the
// arrows and W, A, S, D move, Return, the keypad's Enter and Space press. Escape (a phone's
// back button) and Backspace are back everywhere. Controller: the d-pad and the left stick
// move, A jumps and presses, B and Back are back, Start pauses a level and presses on menus.
class ControlMap {
public:
    static Control inLevel(engine::KeyCode code);
    static Control inMenus(engine::KeyCode code);

    // The control names of "keys.json", each as the engine key it sends: "left", "right",
    // "jump", "pause", "back", "backspace" and "return" (the engine's KeyMap::Names).
    static const std::map<std::string, engine::KeyCode>& fileNames();
    // The same for a controller's buttons: "left", "right", "jump", "pause" and "back", each
    // as the button it stands for by default (the d-pad's left and right, A, Start, B).
    static const std::map<std::string, engine::KeyCode>& buttonNames();
};
