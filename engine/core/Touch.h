#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// What happened to a touch; the numbers are part of the widget callback contract.
enum class TouchKind : int { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

// One finger (or the mouse) from touch-down to lift-off, in design coordinates.
class Touch : public Ref {
public:
    Touch(int id, Vec2 location)
        : id_(id), start_(location), previous_(location), location_(location) {}

    int id() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

} // namespace engine
