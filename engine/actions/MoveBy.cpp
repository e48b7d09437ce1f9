#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    origin_ = target->position();
    lastSet_ = origin_;
}

void MoveBy::update(float t) {
    if (!target_) {
        return;
    }
    // Setting start + offset (rather than adding steps) keeps the end position exact.
    origin_ += target_->position() - lastSet_;
    target_->setPosition(origin_ + offsetAt(t));
    lastSet_ = target_->position();
}

Vec2 MoveBy::offsetAt(float t) const {
    return t >= 1 ? offset_ : offset_ * t;
}

} // namespace engine
