#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target from its current opacity to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration) { return engine::create<FadeOut>(duration); }

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
};

} // namespace engine
