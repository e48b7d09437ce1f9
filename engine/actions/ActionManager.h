#pragma once

#include "engine/actions/Action.h"
#include "engine/base/TargetIndex.h"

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
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    // Brings the node's deferred and sleeping actions up to now (see update(), sleepTarget()).
    void catchUp(Node& node);
    // Stops stepping the target's actions every frame; they owe the frames they miss and
    // replay them when the target's place or size is read or changed (Node::setActionsOwed),
    // when it is woken, paused or its actions stop. Only endless actions sleep, and only one
    // a target (beside frame animations, which touch nothing else): the catch-up replays each
    // action on its own and skips the whole rounds of its repeat that return the target to the
    // same place, so a long sleep costs about two rounds. Meant for actions whose every round
    // leaves their target as it found it (a patrol, a flight out and back). False, with nothing
    // changed, when the target runs any other action.
    bool sleepTarget(Node* target);
    // Brings the target's sleeping actions up to now and steps them every frame again.
    void wakeTarget(Node* target);
    // Steps the unpaused actions; actions added meanwhile wait for the next update.
    // A sprite's endless frame animation (frames of one size, so only the picture changes)
    // is stepped only when the sprite's frame is read, written or drawn: it then replays the
    // frames it missed, whole rounds skipped, so it shows what it would have shown had it
    // stepped every frame, and off-screen animations cost nothing meanwhile.
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        bool paused;
        bool removed;
        RepeatForever* endless = nullptr; // set when the action repeats forever
        bool framesOnly = false;          // a frame animation, deferred after each step
        bool deferred = false;            // in deferred_, stepped only when caught up
        bool asleep = false;              // deferred by sleepTarget until woken
        std::uint64_t owedFrom = 0;       // first frame not yet stepped, when deferred
        std::size_t slot = 0;             // index in entries_ or deferred_
    };
    // Steps of equal dt, frames [first, first + count).
    struct Run {
        std::uint64_t first;
        std::uint64_t count;
        float dt;
    };
    void defer(std::unique_ptr<Entry>& slot);
    // Back from deferred_ to the entries stepped every frame.
    void undefer(Entry& entry);
    void catchUp(Entry& entry);
    // n steps of dt; whole rounds that restart cleanly and end where they began are skipped.
    static void replay(RepeatForever& action, float dt, std::uint64_t n);
    // Tells the target which of its reads must catch up first (Sprite frames, Node place).
    void refreshOwedFlags(Node& target);
    // Stops the entry's action; its references go when entries are compacted.
    void retire(Entry& entry);
    // Drops the references of retired entries (unless a step is under way) and, now and
    // then, the retired and moved-out entries themselves.
    void compact();
    // Removes the list's holes once they are many and half of it.
    static void sweep(std::vector<std::unique_ptr<Entry>>& list, std::size_t& holes);

    std::vector<std::unique_ptr<Entry>> entries_;  // stepped every frame, in the order added
    std::vector<std::unique_ptr<Entry>> deferred_; // stepped when looked at or woken
    // The live entries of each target.
    TargetIndex<Node, Entry> byTarget_;
    std::vector<Entry*> retired_;     // still holding their references
    std::size_t holesInEntries_ = 0;  // moved-out or retired entries left in entries_
    std::size_t holesInDeferred_ = 0; // and in deferred_
    std::vector<Run> history_;        // the dts of the frames deferred entries may owe
    std::uint64_t frames_ = 0;        // updates so far
    std::size_t liveDeferred_ = 0;
    bool updating_ = false;
    bool catchingUp_ = false;
};

} // namespace engine
