#include "engine/core/EventDispatcher.h"

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouch.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {

namespace {

// The node's ancestors from its root down to the node itself.
std::vector<const Node*> ancestorsOf(const Node* node) {
    std::vector<const Node*> line;
    for (; node; node = node->parent()) {
        line.push_back(node);
    }
    std::reverse(line.begin(), line.end());
    return line;
}

// Whether the node at the end of line `a` is drawn before the one at the end of `b` (both
// from the same root), as a draw walks: a parent's children by z then by arrival, those below
// z 0 before the parent itself.
bool drawnBefore(const std::vector<const Node*>& a, const std::vector<const Node*>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    if (i < a.size() && i < b.size()) {
        if (a[i]->localZOrder() != b[i]->localZOrder()) {
            return a[i]->localZOrder() < b[i]->localZOrder();
        }
        return a[i]->orderOfArrival() < b[i]->orderOfArrival();
    }
    if (i < b.size()) {
        return b[i]->localZOrder() >= 0; // a is b's ancestor: drawn before its upper children
    }
    if (i < a.size()) {
        return a[i]->localZOrder() < 0; // b is a's ancestor
    }
    return false; // the same node
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// --- registration ----------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A registered listener is left as it is, so a second call does not bind it to another node;
    // it has to be removed first.
    if (!listener || !node || listener->registered_) {
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->registered_) {
        return;
    }
    // A null node_ marks a fixed-priority listener: canHear() and listenersInOrder() tell the two
    // kinds apart by it.
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) {
        return;
    }
    // Clearing the flag silences the listener at once, even in a dispatch that already holds it in
    // its snapshot.
    listener->registered_ = false;
    listener->node_ = nullptr;
    prune();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    bool any = false;
    for (const RefPtr<EventListener>& listener : listeners_) {
        if (listener->registered_ && listener->node_ == node) {
            listener->registered_ = false;
            listener->node_ = nullptr;
            any = true;
        }
    }
    if (any) {
        prune();
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (const RefPtr<EventListener>& listener : listeners_) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
    // A later move or end of a touch that was down finds no id here and is ignored.
    touches_.clear();
    prune();
}

void EventDispatcher::prune() {
    if (dispatching_ > 0) {
        return; // the outermost dispatch prunes when it is done
    }
    // Unlink first, release afterwards: a listener's handlers may own nodes whose
    // destructors call back in here.
    std::vector<RefPtr<EventListener>> dropped;
    // The survivors stay in order of adding, which listenersInOrder() relies on for equal
    // priorities.
    auto keep =
        std::stable_partition(listeners_.begin(), listeners_.end(),
                              [](const RefPtr<EventListener>& l) { return l->registered_; });
    std::move(keep, listeners_.end(), std::back_inserter(dropped));
    listeners_.erase(keep, listeners_.end());
    std::vector<Claim> droppedClaims;
    // A claim lives while its listener is registered and its very Touch is still down. Comparing
    // the pointer as well as the id matters when an id is reused: touch 3 lifted and pressed again
    // is a new Touch, and the old claim must not match it.
    auto live = std::stable_partition(claims_.begin(), claims_.end(), [this](const Claim& c) {
        auto down = touches_.find(c.touch->id());
        return c.listener->registered_ && down != touches_.end() && down->second == c.touch.get();
    });
    std::move(live, claims_.end(), std::back_inserter(droppedClaims));
    claims_.erase(live, claims_.end());
}

// --- order -------------------------------------------------------------------------

bool EventDispatcher::canHear(const EventListener& listener) {
    // Asked when the order is built and again right before a handler, because an earlier handler
    // may have changed the answer.
    if (!listener.registered_ || !listener.enabled_) {
        return false;
    }
    return !listener.node_ || listener.node_->isRunning();
}

std::vector<RefPtr<EventListener>> EventDispatcher::listenersInOrder(EventListener::Type type) {
    std::vector<RefPtr<EventListener>> before;
    std::vector<RefPtr<EventListener>> bound;
    std::vector<RefPtr<EventListener>> after;
    for (const RefPtr<EventListener>& listener : listeners_) {
        if (listener->type() != type || !canHear(*listener)) {
            continue;
        }
        if (listener->node_) {
            bound.push_back(listener);
        } else {
            (listener->fixedPriority_ < 0 ? before : after).push_back(listener);
        }
    }
    const auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    // Topmost first, found from each listener's own line of ancestors rather than a walk of
    // the scene, so an event costs what its listeners cost however big the level is. Nodes
    // outside the running scene do not hear.
    const Node* scene = Director::instance().runningScene();
    std::vector<std::pair<RefPtr<EventListener>, std::vector<const Node*>>> placed;
    for (RefPtr<EventListener>& listener : bound) {
        std::vector<const Node*> line = ancestorsOf(listener->node_);
        if (scene && line.front() == scene) {
            placed.emplace_back(std::move(listener), std::move(line));
        }
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return drawnBefore(b.second, a.second); });
    bound.clear();
    for (auto& [listener, line] : placed) {
        bound.push_back(std::move(listener));
    }

    before.insert(before.end(), bound.begin(), bound.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// --- keys --------------------------------------------------------------------------

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    keysInUse_ = keysInUse_ || pressed;
    if (observer_) {
        observer_->keyDelivered(code, pressed);
    }
    ++dispatching_;
    EventKeyboard event(code, pressed);
    for (const RefPtr<EventListener>& listener : listenersInOrder(EventListener::Type::Keyboard)) {
        if (!canHear(*listener)) {
            continue; // removed, or its node left the scene, during this event
        }
        auto& keyboard = static_cast<EventListenerKeyboard&>(*listener);
        // A copy: the handler may replace itself while it runs.
        const EventListenerKeyboard::Handler handler =
            pressed ? keyboard.onKeyPressed : keyboard.onKeyReleased;
        if (handler) {
            event.setCurrentTarget(listener->node_);
            handler(code, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
    --dispatching_;
    prune();
}

// --- touches --------------------------------------------------------------------------

void EventDispatcher::dispatchTouch(TouchKind kind, int id, Vec2 point) {
    if (kind == TouchKind::Began) {
        keysInUse_ = false;
        if (touches_.count(id)) {
            // A new touch-down on an id still down: the host lost the lift-off. End the old one.
            dispatchTouch(TouchKind::Cancelled, id, touches_[id]->location());
        }
        auto* created = new Touch(id, point);
        RefPtr<Touch> touch(created);
        created->release();
        touches_[id] = touch;
        beginTouch(touch.get());
        return;
    }
    auto found = touches_.find(id);
    if (found == touches_.end()) {
        return; // not down, or nobody saw it go down
    }
    RefPtr<Touch> touch = found->second;
    touch->moveTo(point);
    if (kind == TouchKind::Ended || kind == TouchKind::Cancelled) {
        touches_.erase(found);
    }
    continueTouch(kind, touch.get());
}

void EventDispatcher::beginTouch(Touch* touch) {
    ++dispatching_;
    EventTouch event(TouchKind::Began, touch);
    const auto listeners = listenersInOrder(EventListener::Type::TouchOneByOne);
    for (const RefPtr<EventListener>& listener : listeners) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        if (!canHear(*listener) || !touchListener->onTouchBegan) {
            continue;
        }
        event.setCurrentTarget(listener->node_);
        const EventListenerTouchOneByOne::BeganHandler began = touchListener->onTouchBegan;
        const bool claimed = began(touch, &event);
        // A handler may have removed its own listener; then its true neither records a claim nor
        // swallows the touch.
        if (claimed && listener->registered_) {
            claims_.push_back({touchListener, touch});
            if (observer_ && listener->node_) {
                observer_->touchDelivered(TouchKind::Began, *touch, listener->node_);
            }
            if (touchListener->isSwallowTouches()) {
                break;
            }
        }
        if (event.isStopped()) {
            break;
        }
    }
    --dispatching_;
    prune();
}

void EventDispatcher::continueTouch(TouchKind kind, Touch* touch) {
    ++dispatching_;
    EventTouch event(kind, touch);
    // Collected first, because a handler may dispatch a new touch and grow claims_. They come in
    // the order of claiming, which is the priority order at touch-down.
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    for (const Claim& claim : claims_) {
        if (claim.touch == touch) {
            claimers.push_back(claim.listener);
        }
    }
    for (const RefPtr<EventListenerTouchOneByOne>& listener : claimers) {
        // A claimer that is disabled for now keeps its claim and hears later events once enabled
        // again.
        if (!canHear(*listener)) {
            continue;
        }
        const EventListenerTouchOneByOne::Handler handler =
            kind == TouchKind::Moved   ? listener->onTouchMoved
            : kind == TouchKind::Ended ? listener->onTouchEnded
                                       : listener->onTouchCancelled;
        if (observer_ && listener->node()) {
            observer_->touchDelivered(kind, *touch, listener->node());
        }
        if (handler) {
            event.setCurrentTarget(listener->node());
            handler(touch, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
    --dispatching_;
    prune(); // drops the claims of a touch that has ended
}

// Works from a copy, since each cancel erases its id from touches_. An id that a handler has
// already ended is simply not found by dispatchTouch().
void EventDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& [id, touch] : touches_) {
        down.emplace_back(id, touch->location());
    }
    for (const auto& [id, location] : down) {
        dispatchTouch(TouchKind::Cancelled, id, location);
    }
}

} // namespace engine
