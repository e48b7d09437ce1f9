#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Changes the target's scale from its value at the start to the given one.
class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY) {
        return engine::create<ScaleTo>(duration, scaleX, scaleY);
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(float duration, float scaleX, float scaleY)
        : FiniteTimeAction(duration), endX_(scaleX), endY_(scaleY) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    float endX_;
    float endY_;
    float startX_ = 1;
    float startY_ = 1;
};

} // namespace engine
