#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Toggles the target's visibility: each blink hides it for the first half of its
// share of the duration and shows it for the second. When it ends or is stopped the
// target gets back the visibility it had at the start.
class Blink : public FiniteTimeAction {
public:
    static Blink* create(float duration, int blinks) {
        return engine::create<Blink>(duration, blinks);
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Blink(float duration, int blinks)
        : FiniteTimeAction(duration), blinks_(blinks < 1 ? 1 : blinks) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    int blinks_;
    bool originalVisible_ = true;
};

} // namespace engine
