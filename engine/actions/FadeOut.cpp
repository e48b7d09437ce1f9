#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

} // namespace engine
