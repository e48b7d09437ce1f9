#pragma once

#include "engine/core/Event.h"
#include "engine/core/EventListener.h"

#include <functional>

namespace engine {

// Sees touches one at a time. onTouchBegan returns true to claim the touch; the
// claimer then gets its moves, its end or its cancellation. A swallowing
// listener that claims a touch hides it from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganHandler = std::function<bool(Touch*, Event*)>;
    using Handler = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create() {
        return engine::create<EventListenerTouchOneByOne>();
    }

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    BeganHandler onTouchBegan;
    Handler onTouchMoved;
    Handler onTouchEnded;
    Handler onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    bool swallow_ = false;
};

} // namespace engine
