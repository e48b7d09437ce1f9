#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Changes the target's opacity from its value at the start to the given one.
class FadeTo : public FiniteTimeAction {
public:
    static FadeTo* create(float duration, unsigned char opacity) {
        return engine::create<FadeTo>(duration, opacity);
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, unsigned char opacity) : FiniteTimeAction(duration), end_(opacity) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    unsigned char end_;
    unsigned char start_ = 255;
};

} // namespace engine
