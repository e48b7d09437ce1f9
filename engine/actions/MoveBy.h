#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target by an offset over the duration, along a straight line. Moves made
// by others meanwhile are kept: the action only adds its own share.
class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float duration, const Vec2& offset) {
        return engine::create<MoveBy>(duration, offset);
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, const Vec2& offset) : FiniteTimeAction(duration), offset_(offset) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    // Displacement from the start position at progress t.
    virtual Vec2 offsetAt(float t) const;
    const Vec2& offset() const { return offset_; }

private:
    Vec2 offset_;
    Vec2 origin_;  // start position plus whatever others moved the target by
    Vec2 lastSet_; // the position this action wrote last
};

} // namespace engine
