#pragma once

#include "engine/backend/InputSink.h"

#include <map>

namespace engine {

// Several sources can hold one engine key (A and the left arrow, the d-pad and the stick):
// the game hears it go down with the first and up with the last.
class HeldKeys {
public:
    explicit HeldKeys(InputSink& sink) : sink_(sink) {}

    void press(KeyCode code);
    // A release with no press before it is ignored.
    void release(KeyCode code);
    // Lets go of everything held.
    void releaseAll();
    bool isHeld(KeyCode code) const { return holds_.count(code) != 0; }

private:
    InputSink& sink_;
    std::map<KeyCode, int> holds_;
};

} // namespace engine
