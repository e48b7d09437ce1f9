/*
 * Binds actions to a target and turns accumulated frame time into progress for update().
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void FiniteTimeAction::step(float dt) {
    elapsed_ += dt;
    double t = 1;
    // The tolerance finishes a sum just short of the duration; zero duration skips the division.
    if (elapsed_ + kTimeTolerance < duration_) {
        t = std::max(0.0, elapsed_ / duration_);
    }
    done_ = t >= 1;
    update(static_cast<float>(t));
}

} // namespace engine
