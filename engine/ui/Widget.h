#pragma once

#include "engine/core/EventListenerTouch.h"
#include "engine/core/Touch.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutRules.h"

#include <functional>

namespace engine::ui {

// Where an image comes from: a file found through FileUtils or a frame of the SpriteFrameCache.
enum class TextureSource { File = 0, Frame = 1 };

// A node that can take touches and carries placement rules. Opacity cascades to children.
//
// Touch: while touch is enabled, a listener bound to the widget at scene-graph priority
// claims a touch that begins inside the widget's box (in world space) while the widget and
// all its ancestors are visible and it is enabled. The callback hears began, moved, ended
// (lifted inside the box) or cancelled (lifted outside it, or cancelled by the system).
// Claimed touches are swallowed, so a widget hides them from what lies below it.
class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchKind kind)>;

    static Widget* create() { return engine::create<Widget>(); }
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget claims no new touches.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Replaces the callback; an empty one removes it.
    void addTouchEventListener(TouchCallback callback);
    bool hasTouchEventListener() const { return static_cast<bool>(callback_); }
    // What a touch that goes down and up inside the widget does, for a key or a controller
    // button: the callback hears began, then ended.
    void press();
    // True while a touch that began on the widget is held inside its box.
    bool isHighlighted() const { return highlighted_; }

    // Whether a point in world (design) coordinates lies in the widget's box.
    bool hitTest(const Vec2& worldPoint) const;

    void setLayoutRules(const LayoutRules& rules) { rules_ = rules; }
    const LayoutRules& layoutRules() const { return rules_; }

    void onExit() override;

protected:
    Widget() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    ~Widget() override;
    // Called when the held look changes (pressed image on a button).
    virtual void onHighlightChanged() {}

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch, bool cancelled);
    void setHighlighted(bool highlighted);
    void notify(TouchKind kind);
    bool visibleInTree() const;
    void bindListener();
    void unbindListener();

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    int heldTouch_ = -1; // id of the touch this widget claimed, -1 when none
    TouchCallback callback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    LayoutRules rules_;
};

} // namespace engine::ui
