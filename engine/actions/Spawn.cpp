/*
 * Drives several actions from one clock. Each update turns t into seconds and scales that to every
 * running action's own duration, so shorter ones reach their end and are stopped while the longer
 * ones go on. The running flags make sure an action that has ended is neither updated nor stopped
 * again.
 */
#include "engine/actions/Spawn.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    float duration = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            log("Spawn: action %zu is null; left out", i);
            continue;
        }
        kept.emplace_back(actions[i]);
        duration = std::max(duration, actions[i]->duration());
    }
    return engine::create<Spawn>(std::move(kept), duration);
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        running_[i] = true;
        actions_[i]->startWithTarget(target);
    }
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    // The target is checked on each pass, since an action's update may stop the whole spawn.
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (!running_[i]) {
            continue;
        }
        FiniteTimeAction* action = actions_[i].get();
        // Beside a 2 s action, one of 0.5 s finishes at t = 0.25; one of no length finishes on the
        // first update, so the division below never sees 0.
        const bool finished = t >= 1 || now + kTimeTolerance >= action->duration();
        double local = 1;
        if (!finished) {
            local = std::clamp(now / action->duration(), 0.0, 1.0);
        }
        action->update(static_cast<float>(local));
        if (finished && target_) {
            running_[i] = false;
            action->stop();
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (running_[i]) {
            // Cleared before the call, so a nested stop() skips this action.
            running_[i] = false;
            actions_[i]->stop();
        }
    }
    FiniteTimeAction::stop();
}

} // namespace engine
