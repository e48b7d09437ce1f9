#pragma once

#include "game/app/PlayerOptions.h"

class KeySetup;

// The host's side of the options panel: it keeps the player's options between runs and
// applies what only it can (the full screen). A host without one (the phone) keeps the game
// as it always was: no options button, controls always shown, no pause on leaving.
class OptionsHost {
public:
    virtual ~OptionsHost() = default;

    virtual PlayerOptions options() const = 0;
    // Applies and stores them; false when they could not be stored (logged by the host).
    virtual bool setOptions(const PlayerOptions& options) = 0;

    // The keyboard and the controller set-up, where the host has them (a window does; a
    // browser does not).
    virtual KeySetup* keySetup() const { return nullptr; }
    virtual KeySetup* buttonSetup() const { return nullptr; }
};
