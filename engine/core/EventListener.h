#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of the input listeners. The EventDispatcher retains a registered
// listener; a listener bound to a node hears events only while that node is in
// the running scene, and goes away with the node.
class EventListener : public Ref {
public:
    enum class Type { Keyboard, TouchOneByOne };

    Type type() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Set by the dispatcher.
    Node* node() const { return node_; }
    int fixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr; // not retained: the node unregisters its listeners when destroyed
    int fixedPriority_ = 0;
};

} // namespace engine
