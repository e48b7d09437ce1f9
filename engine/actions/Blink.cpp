#include "engine/actions/Blink.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

void Blink::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) {
        return;
    }
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Nudged by the time slack so that a frame landing on a toggle takes the later state.
    const double phase =
        (static_cast<double>(t) * duration_ + kTimeTolerance) / duration_ * blinks_;
    target_->setVisible(phase - std::floor(phase) >= 0.5);
}

void Blink::stop() {
    if (target_) {
        target_->setVisible(originalVisible_);
    }
    FiniteTimeAction::stop();
}

} // namespace engine
