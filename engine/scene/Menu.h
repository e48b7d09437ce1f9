#pragma once

#include "engine/core/EventListenerTouch.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

// A group of tappable items. A tap is a touch that begins and ends on the same visible
// item; the item shows its pressed image while the touch is on it. Touches that begin
// on an item are not seen by the listeners behind the menu.
class Menu : public Node {
public:
    static Menu* create();
    // Null items are left out.
    static Menu* createWithArray(const std::vector<MenuItemImage*>& items);
    template <typename... Rest> static Menu* create(MenuItemImage* first, Rest... rest) {
        return createWithArray(std::vector<MenuItemImage*>{first, rest...});
    }

    bool init() override;

    // Lines the items up left to right in the order they were added, `padding` apart,
    // the row centred on the menu's origin both ways.
    void alignItemsHorizontallyWithPadding(float padding);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void onExit() override;

protected:
    Menu() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    // The topmost enabled, visible item under a design point, or nullptr.
    MenuItemImage* itemAt(Vec2 point) const;
    bool isShown() const;

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItemImage> tracked_; // the item the current touch began on
    int touchId_ = -1;
    bool enabled_ = true;
};

} // namespace engine
