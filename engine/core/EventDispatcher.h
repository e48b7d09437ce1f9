#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/EventListener.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/core/InputObserver.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Touch.h"

#include <unordered_map>
#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class Node;

// Delivers key and touch events to listeners in priority order:
//   1. fixed-priority listeners with a priority below 0, lowest first;
//   2. listeners bound to nodes of the running scene, topmost in draw order first;
//   3. the other fixed-priority listeners, lowest first (equal ones in order of adding).
// Listeners added, removed or destroyed while an event is delivered are safe:
// a removed listener hears nothing more, a new one hears from the next event on.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // The listener hears events only while node is running; it is dropped when the node is
    // destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    void dispatchKey(KeyCode code, bool pressed);
    // point is in design coordinates. Touches are tracked by id, so several may be down at once.
    void dispatchTouch(TouchKind kind, int id, Vec2 point);
    // Cancels every touch that is down (the app went to the background, the scene changed).
    void cancelAllTouches();
    // The mouse moved without a button: nothing hears it, but it ends keysInUse().
    void dispatchPointerMoved() { keysInUse_ = false; }
    // True from a key press on until the next touch or pointer move: whether the player is
    // playing with keys (or a controller) rather than a mouse or a finger.
    bool keysInUse() const { return keysInUse_; }
    void setKeysInUse(bool inUse) { keysInUse_ = inUse; }
    // Not owned; nullptr stops the reports.
    void setInputObserver(InputObserver* observer) { observer_ = observer; }

private:
    struct Claim {
        RefPtr<EventListenerTouchOneByOne> listener;
        RefPtr<Touch> touch;
    };

    static bool canHear(const EventListener& listener);
    std::vector<RefPtr<EventListener>> listenersInOrder(EventListener::Type type);
    void beginTouch(Touch* touch);
    void continueTouch(TouchKind kind, Touch* touch);
    void prune();

    std::vector<RefPtr<EventListener>> listeners_; // in order of adding
    std::unordered_map<int, RefPtr<Touch>> touches_;
    std::vector<Claim> claims_;
    int dispatching_ = 0;
    InputObserver* observer_ = nullptr;
    bool keysInUse_ = false;
};

} // namespace engine
