#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    called_ = false;
}

void CallFunc::update(float t) {
    if (!target_ || called_ || t < 1) {
        return;
    }
    called_ = true;
    if (function_) {
        function_();
    }
}

} // namespace engine
