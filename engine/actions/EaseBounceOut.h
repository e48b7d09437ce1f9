#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Plays its action with a bounce at the end: progress shoots to 1, drops back and
// settles in three shrinking bounces.
class EaseBounceOut : public FiniteTimeAction {
public:
    // nullptr (with a log line) when there is no action to ease.
    static EaseBounceOut* create(FiniteTimeAction* action);
    // The easing curve: 0 at 0, 1 at 1, 1 also at 1/2.75, 2/2.75 and 2.5/2.75.
    static float bounce(float t);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    explicit EaseBounceOut(FiniteTimeAction* action)
        : FiniteTimeAction(action->duration()), inner_(action) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    RefPtr<FiniteTimeAction> inner_;
};

} // namespace engine
