#include "engine/actions/RepeatForever.h"

#include "engine/actions/Animate.h"
#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return nullptr;
    }
    return engine::create<RepeatForever>(action);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

bool RepeatForever::onlyAnimatesFrames() const {
    const auto* animate = dynamic_cast<const Animate*>(inner_.get());
    return animate && animate->framesShareOneSize();
}

void RepeatForever::step(float dt) {
    restartedCleanly_ = false;
    inner_->step(dt);
    while (target_ && inner_->isDone()) {
        const double over = inner_->elapsed() - inner_->duration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // An instant action repeats once per frame, not endlessly within one.
        if (inner_->duration() <= kTimeTolerance) {
            return;
        }
        // Step the new round even by nothing, so it shows its start this frame; what is
        // over by less than the slack is rounding noise.
        restartedCleanly_ = over <= kTimeTolerance;
        inner_->step(restartedCleanly_ ? 0.0f : static_cast<float>(over));
    }
}

void RepeatForever::stop() {
    if (target_) {
        inner_->stop();
    }
    Action::stop();
}

} // namespace engine
