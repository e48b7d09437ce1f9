/*
 * Sizes a node to the window and connects it to key and touch input on request. Each enable call
 * creates a listener whose callbacks forward to the layer's virtual hooks and registers it with
 * the Director's dispatcher; disabling unregisters and drops it. The held listener doubles as the
 * enabled flag, so the two cannot disagree.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace engine {

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    // Read once here; this class does not follow later changes of the window size.
    setContentSize(Director::instance().winSize());
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::instance().eventDispatcher();
    if (!enabled) {
        if (keyboardListener_) {
            dispatcher->removeEventListener(keyboardListener_.get());
            keyboardListener_.reset();
        }
        return;
    }
    // A second enable keeps the existing listener, so that a key press does not reach the hooks
    // twice.
    if (keyboardListener_) {
        return;
    }
    keyboardListener_ = EventListenerKeyboard::create();
    // The lambdas hold a plain pointer to the layer, not a counted reference, so the listener does
    // not keep the layer alive.
    keyboardListener_->onKeyPressed = [this](KeyCode code, Event* event) {
        onKeyPressed(code, event);
    };
    keyboardListener_->onKeyReleased = [this](KeyCode code, Event* event) {
        onKeyReleased(code, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener_.get(), this);
}

void Layer::setTouchEnabled(bool enabled, bool swallow) {
    EventDispatcher* dispatcher = Director::instance().eventDispatcher();
    // Unlike the keyboard, an existing listener is dropped even when enabling, so that a new
    // swallow setting takes effect.
    if (touchListener_) {
        dispatcher->removeEventListener(touchListener_.get());
        touchListener_.reset();
    }
    if (!enabled) {
        return;
    }
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(swallow);
    touchListener_->onTouchBegan = [this](Touch* touch, Event* event) {
        // The hook's answer goes back to the dispatcher as the claim on the touch.
        return onTouchBegan(touch, event);
    };
    touchListener_->onTouchMoved = [this](Touch* touch, Event* event) {
        onTouchMoved(touch, event);
    };
    touchListener_->onTouchEnded = [this](Touch* touch, Event* event) {
        onTouchEnded(touch, event);
    };
    touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) {
        onTouchCancelled(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

void Layer::onKeyPressed(KeyCode, Event*) {}

void Layer::onKeyReleased(KeyCode, Event*) {}

bool Layer::onTouchBegan(Touch*, Event*) {
    // By default touches are not claimed, so a subclass that wants moves and ends must override
    // this hook too.
    return false;
}

void Layer::onTouchMoved(Touch*, Event*) {}

void Layer::onTouchEnded(Touch*, Event*) {}

void Layer::onTouchCancelled(Touch*, Event*) {}

} // namespace engine
