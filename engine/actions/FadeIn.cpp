#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

} // namespace engine
