#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target from its current opacity to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration) { return engine::create<FadeIn>(duration); }

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
};

} // namespace engine
