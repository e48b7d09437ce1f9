#pragma once

#include "engine/core/Event.h"
#include "engine/core/EventListener.h"

#include <functional>

namespace engine {

// Hears every key press and release, in the listeners' priority order.
class EventListenerKeyboard : public EventListener {
public:
    using Handler = std::function<void(KeyCode, Event*)>;

    static EventListenerKeyboard* create() { return engine::create<EventListenerKeyboard>(); }

    Handler onKeyPressed;
    Handler onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
};

} // namespace engine
