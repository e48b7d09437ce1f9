/*
 * Turns touches into taps on child items and can lay those items out in a row. One touch at a time
 * is tracked, from a claimed begin to its end or cancel, by holding the item it began on together
 * with the touch's id. Each move or end repeats the hit test and compares the result with that
 * item. Leaving the scene cancels whatever is being tracked.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

#include <cmath>

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItemImage*>& items) {
    Menu* menu = engine::create<Menu>();
    if (!menu) {
        return nullptr;
    }
    for (MenuItemImage* item : items) {
        if (item) {
            menu->addChild(item);
        }
    }
    return menu;
}

bool Menu::init() {
    if (!Node::init()) {
        return false;
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    // Bound to this node: it hears touches only while the menu is on the running scene.
    Director::instance().eventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                   this);
    return true;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds. Widths 100 and 50 with
    // padding 10 total 160, so the items span -80 to 20 and 30 to 80.
    float width = -padding;
    for (Node* child : children()) {
        // The absolute scale gives a mirrored item the same room as an unmirrored one.
        width += child->contentSize().width * std::abs(child->scaleX()) + padding;
    }
    float left = -width / 2;
    for (Node* child : children()) {
        const float w = child->contentSize().width * std::abs(child->scaleX());
        const float h = child->contentSize().height * std::abs(child->scaleY());
        const Vec2 anchor = child->anchorPoint();
        // A position places the item's anchor, not its corner: the 100-wide item above, anchored
        // at its middle, goes to x -30 and y 0.
        child->setPosition(left + anchor.x * w, (anchor.y - 0.5f) * h);
        left += w + padding;
    }
}

void Menu::onExit() {
    // Otherwise the item would stay pressed, and the leftover tracking would refuse later touches.
    touchCancelled();
    Node::onExit();
}

bool Menu::isShown() const {
    // A hidden ancestor hides the menu too, so the whole parent chain is checked.
    for (const Node* node = this; node; node = node->parent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

MenuItemImage* Menu::itemAt(Vec2 point) const {
    const auto& items = children();
    // Of equal z-orders the later child is drawn on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        // Skipped items do not block: a touch can reach an enabled item beneath a disabled one.
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        // In the item's own space the box is its unscaled content size.
        const Vec2 local = item->convertToNodeSpace(point);
        const Size& size = item->contentSize();
        if (Rect(0, 0, size.width, size.height).contains(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // While one touch is tracked, a second finger is not claimed.
    if (tracked_ || !enabled_ || !isShown()) {
        return false;
    }
    MenuItemImage* item = itemAt(touch->location());
    if (!item) {
        return false;
    }
    tracked_ = item;
    touchId_ = touch->id();
    item->setSelected(true);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (tracked_ && touch->id() == touchId_) {
        // Sliding onto another item releases the first without pressing the second; sliding back
        // presses the first again.
        tracked_->setSelected(itemAt(touch->location()) == tracked_.get());
    }
}

void Menu::touchEnded(Touch* touch) {
    if (!tracked_ || touch->id() != touchId_) {
        return;
    }
    // The local reference keeps the item alive through its callback. Tracking is cleared before
    // that, so a callback that takes the menu off the scene finds nothing left to cancel.
    RefPtr<MenuItemImage> item = tracked_;
    tracked_.reset();
    touchId_ = -1;
    item->setSelected(false);
    // Checked again because the menu or the item may have been disabled or hidden during the
    // touch.
    if (enabled_ && itemAt(touch->location()) == item.get()) {
        RefPtr<Menu> keep(this); // the callback may remove the menu
        item->activate();
    }
}

void Menu::touchCancelled() {
    // May run with nothing tracked, as on an ordinary exit.
    if (tracked_) {
        tracked_->setSelected(false);
        tracked_.reset();
    }
    touchId_ = -1;
}

} // namespace engine
