#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Touch.h"

namespace engine {

// Where translated input goes: the Director's input queue in the game, a recorder in tests.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void key(KeyCode code, bool pressed) = 0;
    // windowPixel: output pixels, origin at the top left, y down.
    virtual void touch(TouchKind kind, int id, Vec2 windowPixel) = 0;
    // The mouse moved with no button held: it touches nothing, but the player is using it.
    virtual void pointerMoved() = 0;
};

// Queues input on the Director, for delivery at the start of the next frame.
class DirectorInputSink : public InputSink {
public:
    void key(KeyCode code, bool pressed) override;
    void touch(TouchKind kind, int id, Vec2 windowPixel) override;
    void pointerMoved() override;
};

} // namespace engine
