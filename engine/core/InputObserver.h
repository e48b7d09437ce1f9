#pragma once

#include "engine/core/KeyCode.h"
#include "engine/core/Touch.h"

namespace engine {

class Node;

// Hears input as the EventDispatcher delivers it, for tools that record what the player did.
// It only watches: what it is told has already been decided.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    // Before any listener hears the key.
    virtual void keyDelivered(KeyCode code, bool pressed) = 0;
    // A touch event reaching a listener bound to `claimer`: a began once that listener has
    // claimed it, the other kinds right before the claimer hears them.
    virtual void touchDelivered(TouchKind kind, const Touch& touch, Node* claimer) = 0;
};

} // namespace engine
