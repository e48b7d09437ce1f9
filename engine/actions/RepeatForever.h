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

private:
    explicit RepeatForever(FiniteTimeAction* action) : inner_(action) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    RefPtr<FiniteTimeAction> inner_;
};

} // namespace engine
