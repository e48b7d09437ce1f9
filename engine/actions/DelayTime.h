#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Does nothing for its duration; the pause between the steps of a sequence.
class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float duration) { return engine::create<DelayTime>(duration); }
    void update(float) override {}

private:
    explicit DelayTime(float duration) : FiniteTimeAction(duration) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
};

} // namespace engine
