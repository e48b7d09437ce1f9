/*
 * Wraps another action and bends its progress: each update maps t through the bounce curve and
 * hands the result to the inner action, which is started and stopped along with the wrapper.
 */
#include "engine/actions/EaseBounceOut.h"

#include "engine/base/Log.h"

namespace engine {

EaseBounceOut* EaseBounceOut::create(FiniteTimeAction* action) {
    if (!action) {
        log("EaseBounceOut: no action to ease");
        return nullptr;
    }
    return engine::create<EaseBounceOut>(action);
}

float EaseBounceOut::bounce(float t) {
    // Four parabolas of the same curvature: the fall, then bounces of 1/4, 1/16, 1/64.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return k * t * t;
    }
    if (t < 2 / d) {
        // Shifts the parabola's lowest point to 1.5/2.75, where progress dips to 0.75; at t =
        // 2/2.75 the shift leaves 0.5/2.75, and k times its square is 0.25, back to 1.
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

void EaseBounceOut::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseBounceOut::update(float t) {
    // The end bypasses the curve, so float rounding cannot leave the inner action just short of 1.
    inner_->update(t >= 1 ? 1.0f : bounce(t));
}

void EaseBounceOut::stop() {
    if (target_) {
        inner_->stop();
    }
    FiniteTimeAction::stop();
}

} // namespace engine
