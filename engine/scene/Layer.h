#pragma once

#include "engine/core/Event.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node that can take key and touch input. Enabling input binds a
// listener to the layer at scene-graph priority that calls the hooks below;
// subclasses may instead register listeners of their own.
class Layer : public Node {
public:
    static Layer* create() { return engine::create<Layer>(); }
    bool init() override;

    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return bool(keyboardListener_); }
    // A one-by-one touch listener; swallowing when asked.
    void setTouchEnabled(bool enabled, bool swallow = false);
    bool isTouchEnabled() const { return bool(touchListener_); }

    virtual void onKeyPressed(KeyCode code, Event* event);
    virtual void onKeyReleased(KeyCode code, Event* event);
    // Return true to claim the touch and get its moves and end.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    Layer() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    RefPtr<EventListenerKeyboard> keyboardListener_;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
};

} // namespace engine
