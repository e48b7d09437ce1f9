#pragma once

#include "engine/actions/Action.h"
#include "engine/base/TargetIndex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Node;
class RepeatForever;
class Sprite;

// Steps every running action once per frame. Retains each running action and
// its target; adding or stopping actions from inside a step is safe. Stepping the manager
// from inside a step is a fault: it asserts in debug builds and is refused with a log line.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts the action on the target; an action that is already running is refused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    // Paused actions are set aside and cost nothing per frame meanwhile; resumed, they step
    // again in the order they were added, from the next update.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    // Brings the node's deferred frame animations up to now (see update()).
    void catchUp(Node& node);
    // Steps the unpaused actions; actions added meanwhile wait for the next update.
    // A sprite's endless frame animation (frames of one size, so only the picture changes)
    // is stepped only when the sprite's frame is read, written or drawn: it then replays the
    // frames it missed, whole rounds skipped, so it shows what it would have shown had it
    // stepped every frame, and off-screen animations cost nothing meanwhile.
    void update(float dt);
    // Whether the last update may have changed what shows: it stepped an action of a shown
    // node of the running scene, or frame animations wait to be caught up when drawn.
    bool lastUpdateMayShow() const { return mayShow_; }

private:
    // Which list holds an entry.
    enum Place : unsigned char {
        kStepped,  // stepped every frame, in the order added
        kDeferred, // frame animations, stepped when looked at
        kPaused,   // set aside until resumed
        kResumed,  // resumed; back among the stepped at the next update
        kPlaces
    };
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        std::uint64_t order = 0; // rank by time of adding
        bool paused = false;
        bool removed = false;
        RepeatForever* framesOnly = nullptr; // a frame animation, deferred after each step
        Place place = kStepped;
        std::uint64_t owedFrom = 0; // first frame not yet stepped, when deferred
        std::size_t slot = 0;       // index in its list
    };
    using List = std::vector<std::unique_ptr<Entry>>;
    // Steps of equal dt, frames [first, first + count).
    struct Run {
        std::uint64_t first;
        std::uint64_t count;
        float dt;
    };
    // Moves the entry to the end of another list, leaving a hole in its own.
    void moveTo(Entry& entry, Place place);
    void catchUp(Entry& entry);
    // n steps of dt; whole rounds that restart cleanly and end where they began are skipped.
    static void replay(RepeatForever& action, float dt, std::uint64_t n);
    // Tells a sprite whether its frame reads must catch up first.
    void refreshDeferredFlag(Node& target);
    // Stops the entry's action; its references go when entries are compacted.
    void retire(Entry& entry);
    // The resumed entries back among the stepped ones, each in its place by order.
    void mergeResumed();
    // Drops the references of retired entries (unless a step is under way) and, now and
    // then, the retired and moved-out entries themselves.
    void compact();
    // Removes the list's holes once they are many and half of it.
    void sweep(Place place);

    std::array<List, kPlaces> lists_;
    std::array<std::size_t, kPlaces> holes_{}; // moved-out or retired entries left in each
    // The live entries of each target.
    TargetIndex<Node, Entry> byTarget_;
    std::vector<Entry*> retired_; // still holding their references
    std::vector<Run> history_;    // the dts of the frames deferred entries may owe
    std::uint64_t frames_ = 0;    // updates so far
    std::uint64_t nextOrder_ = 0;
    std::size_t liveDeferred_ = 0;
    bool updating_ = false;
    bool catchingUp_ = false;
    bool mayShow_ = false;
};

} // namespace engine
