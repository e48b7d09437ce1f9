/*
 * Runs the stored function on the first update that reaches t = 1, once per start.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    called_ = false;
}

void CallFunc::update(float t) {
    if (!target_ || called_ || t < 1) {
        return;
    }
    // Marked before the call, so an update made from inside the function cannot run it again.
    called_ = true;
    if (function_) {
        function_();
    }
}

} // namespace engine
