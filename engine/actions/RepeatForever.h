#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Restarts its action each time it ends, carrying the time left over into the
// next round, until stopped.
class RepeatForever : public Action {
public:
    // nullptr (with a log line) when there is nothing to repeat.
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    // True when it repeats a frame animation whose frames all have one size: it changes
    // its sprite's picture and nothing else.
    bool onlyAnimatesFrames() const;
    // True when the last step began a round with no time carried over: from there every
    // round runs the same.
    bool restartedCleanly() const { return restartedCleanly_; }

private:
    explicit RepeatForever(FiniteTimeAction* action) : inner_(action) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    RefPtr<FiniteTimeAction> inner_;
    bool restartedCleanly_ = false;
};

} // namespace engine
