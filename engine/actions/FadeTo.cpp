/*
 * Interpolates opacity linearly from the value read at the start, rounding to the nearest step:
 * from 255 to 0, t = 0.25 gives 191.25, set as 191.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    if (!target_) {
        return;
    }
    float value = start_ + (static_cast<float>(end_) - start_) * t;
    target_->setOpacity(static_cast<unsigned char>(std::lround(value)));
}

} // namespace engine
