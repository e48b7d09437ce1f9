/*
 * Maps one overall progress value onto a chain of actions. Each update turns t into seconds, finds
 * where the current action begins and runs it, moving on through as many actions as that time
 * covers. The index and the started flag carry the position between updates and tell stop()
 * whether an action is in flight.
 */
#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    // Summed in double so that rounding does not build up over many short actions.
    double duration = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            log("Sequence: action %zu is null; left out", i);
            continue;
        }
        kept.emplace_back(actions[i]);
        duration += actions[i]->duration();
    }
    return engine::create<Sequence>(std::move(kept), static_cast<float>(duration));
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    double start = 0;
    for (std::size_t i = 0; i < current_; ++i) {
        start += actions_[i]->duration();
    }
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        if (now + kTimeTolerance < start) {
            return;
        }
        if (!currentStarted_) {
            // Set before the start call, so a stop() made from inside it still reaches this
            // action.
            currentStarted_ = true;
            action->startWithTarget(target_);
        }
        const double end = start + action->duration();
        // With actions of 0.3 s and 0.2 s, t = 0.8 is 0.4 s: the first is finished, and the second
        // gets local = 0.1 / 0.2 = 0.5.
        const bool finished = t >= 1 || now + kTimeTolerance >= end;
        double local = 1;
        if (!finished) {
            // A start within the slack is rounding noise: begin the action at exactly 0.
            const double into = now - start <= kTimeTolerance ? 0 : now - start;
            // The divisor is above 0 here, because an action of no length already counted as
            // finished.
            local = std::clamp(into / action->duration(), 0.0, 1.0);
        }
        action->update(static_cast<float>(local));
        if (!finished || !target_) {
            return; // still running, or stopped from inside its own update
        }
        action->stop();
        ++current_;
        currentStarted_ = false;
        start = end;
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) {
        // Cleared first, so a nested stop() does not stop the action twice.
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    FiniteTimeAction::stop();
}

} // namespace engine
