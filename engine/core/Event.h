#pragma once

#include "engine/core/KeyCode.h"
#include "engine/core/Touch.h"

namespace engine {

class Node;

// An input event as handed to listeners. A listener may stop it from reaching
// the listeners after it.
class Event {
public:
    enum class Type { Keyboard, Touch };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type type() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node the receiving listener is bound to (nullptr for fixed-priority listeners).
    Node* currentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed)
        : Event(Type::Keyboard), code_(code), pressed_(pressed) {}
    KeyCode keyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode code_;
    bool pressed_;
};

class EventTouch : public Event {
public:
    EventTouch(TouchKind kind, Touch* touch) : Event(Type::Touch), kind_(kind), touch_(touch) {}
    TouchKind kind() const { return kind_; }
    Touch* touch() const { return touch_; }

private:
    TouchKind kind_;
    Touch* touch_;
};

} // namespace engine
