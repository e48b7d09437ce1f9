/*
 * Adds a hop to the straight-line offset: with 2 jumps, t = 0.25 gives f = 0.5 and the full
 * height.
 */
#include "engine/actions/JumpBy.h"

#include <cmath>

namespace engine {

Vec2 JumpBy::offsetAt(float t) const {
    Vec2 line = MoveBy::offsetAt(t);
    double phase = static_cast<double>(t) * jumps_;
    double f = phase - std::floor(phase);
    line.y += static_cast<float>(height_ * 4 * f * (1 - f));
    return line;
}

} // namespace engine
