#pragma once

#include "engine/actions/Action.h"

#include <vector>

namespace engine {

// Runs its actions together; it lasts as long as the longest of them.
class Spawn : public FiniteTimeAction {
public:
    // Null entries are left out (with a log line).
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest> static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
        : FiniteTimeAction(duration), actions_(std::move(actions)),
          running_(actions_.size(), false) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> running_; // started and not finished
};

} // namespace engine
