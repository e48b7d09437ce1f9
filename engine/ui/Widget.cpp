/*
 * Gives a node touch handling, a highlight and a callback. Enabling touch registers a listener,
 * whose handlers follow a single touch from Began through Moved to Ended or Cancelled; heldTouch_
 * holds that touch's id, or -1 when there is none. The handlers update the held touch and
 * highlight first and notify last, because the callback may change or release the widget.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace engine::ui {

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    return true;
}

Widget::~Widget() {
    unbindListener();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    markChanged();
    if (enabled) {
        bindListener();
    } else {
        unbindListener();
        // A press under way is dropped without a Cancelled notification.
        if (heldTouch_ >= 0) {
            heldTouch_ = -1;
            setHighlighted(false);
        }
    }
}

// Enabled, touchable widgets with a callback are the buttons a focus ring goes to: a change
// there may move the ring.
void Widget::setEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        markChanged();
    }
}

void Widget::addTouchEventListener(TouchCallback callback) {
    // Only gaining or losing a callback matters to the focus ring; swapping one for another does
    // not mark a change.
    if (static_cast<bool>(callback) != static_cast<bool>(callback_)) {
        markChanged();
    }
    callback_ = std::move(callback);
}

// The handlers capture a raw this, so the listener must be removed before the widget dies; the
// destructor sees to that.
void Widget::bindListener() {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch, false); };
    listener_->onTouchCancelled = [this](Touch* touch, Event*) { onTouchEnded(touch, true); };
    Director::instance().eventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                   this);
}

void Widget::unbindListener() {
    if (listener_) {
        Director::instance().eventDispatcher()->removeEventListener(listener_.get());
        listener_.reset();
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), contentSize()).contains(local);
}

bool Widget::visibleInTree() const {
    for (const Node* node = this; node; node = node->parent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch) {
    // One touch at a time: a second finger is refused while the first is held.
    if (heldTouch_ >= 0 || !enabled_ || !visibleInTree() || !hitTest(touch->location())) {
        return false;
    }
    heldTouch_ = touch->id();
    setHighlighted(true);
    // The callback may remove or release this widget: keep it alive until we are done.
    RefPtr<Widget> self(this);
    notify(TouchKind::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (touch->id() != heldTouch_) {
        return;
    }
    // Sliding off the widget drops the highlight and sliding back restores it, while the touch
    // stays held throughout.
    setHighlighted(hitTest(touch->location()));
    RefPtr<Widget> self(this);
    notify(TouchKind::Moved);
}

void Widget::onTouchEnded(Touch* touch, bool cancelled) {
    if (touch->id() != heldTouch_) {
        return;
    }
    // Cleared before the callback runs, so the callback finds the widget idle.
    heldTouch_ = -1;
    setHighlighted(false);
    // Lifting the finger off the widget gives up the press.
    const bool inside = !cancelled && hitTest(touch->location());
    RefPtr<Widget> self(this);
    notify(inside ? TouchKind::Ended : TouchKind::Cancelled);
}

// Sends the callback a full press without a touch; neither the enabled state nor the highlight
// plays a part. The reference spans both calls, as the first may release the widget.
void Widget::press() {
    RefPtr<Widget> self(this);
    notify(TouchKind::Began);
    notify(TouchKind::Ended);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted != highlighted_) {
        highlighted_ = highlighted;
        onHighlightChanged();
    }
}

void Widget::notify(TouchKind kind) {
    if (callback_) {
        // A copy: the callback may replace itself.
        const TouchCallback callback = callback_;
        callback(this, kind);
    }
}

void Widget::onExit() {
    // A widget leaving the running scene drops its press; the touch's end will not reach it.
    if (heldTouch_ >= 0) {
        // Without this the stale id would make onTouchBegan refuse every touch after the widget
        // returns to a scene.
        heldTouch_ = -1;
        setHighlighted(false);
    }
    Node::onExit();
}

} // namespace engine::ui
