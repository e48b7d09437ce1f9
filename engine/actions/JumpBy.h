#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

// Moves by an offset along a line while hopping: each of the jumps adds
// height x 4f(1 - f) to y, f being the progress within that jump.
class JumpBy : public MoveBy {
public:
    static JumpBy* create(float duration, const Vec2& offset, float height, int jumps) {
        return engine::create<JumpBy>(duration, offset, height, jumps);
    }

protected:
    JumpBy(float duration, const Vec2& offset, float height, int jumps)
        : MoveBy(duration, offset), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    Vec2 offsetAt(float t) const override;

private:
    float height_;
    int jumps_;
};

} // namespace engine
