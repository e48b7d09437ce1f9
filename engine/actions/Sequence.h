#pragma once

#include "engine/actions/Action.h"

#include <vector>

namespace engine {

// Runs its actions one after the other; each starts when the one before ends, in
// the same frame, so an instant action after a 0.3 s delay runs on frame 18.
class Sequence : public FiniteTimeAction {
public:
    // Null entries are left out (with a log line).
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest> static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
        : FiniteTimeAction(duration), actions_(std::move(actions)) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t current_ = 0; // first action not finished yet
    bool currentStarted_ = false;
};

} // namespace engine
