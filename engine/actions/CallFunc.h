#pragma once

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

// Calls a function once, at once. Stopped actions never call: when the target is
// removed with cleanup before its turn comes, the function does not run.
class CallFunc : public FiniteTimeAction {
public:
    static CallFunc* create(std::function<void()> function) {
        return engine::create<CallFunc>(std::move(function));
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> function)
        : FiniteTimeAction(0), function_(std::move(function)) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    std::function<void()> function_;
    bool called_ = false;
};

} // namespace engine
