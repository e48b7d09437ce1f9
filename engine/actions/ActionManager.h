#pragma once

#include "engine/actions/Action.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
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
    // Brings the sprite's deferred frame animations up to now (see update()).
    void catchUp(Sprite& sprite);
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
        RepeatForever* frames = nullptr; // set when it may be deferred
        bool deferred = false;
        std::uint64_t owedFrom = 0; // first frame not yet stepped, when deferred
    };
    // Steps of equal dt, frames [first, first + count).
    struct Run {
        std::uint64_t first;
        std::uint64_t count;
        float dt;
    };
    void defer(std::unique_ptr<Entry>& slot);
    void catchUp(Entry& entry);
    // n steps of dt; whole rounds of an animation that restarts cleanly are skipped.
    static void replay(RepeatForever& action, float dt, std::uint64_t n);
    // The live entries of a target; empty when it has none.
    const std::vector<Entry*>& entriesOf(const Node* target) const;
    // Stops the entry's action; its references go when entries are compacted.
    void retire(Entry& entry);
    // Drops the references of retired entries (unless a step is under way) and, now and
    // then, the retired entries themselves.
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;  // stepped every frame, in the order added
    std::vector<std::unique_ptr<Entry>> deferred_; // stepped when their sprite is looked at
    // Live entries by target, so per-target work costs what the target has, not every entry.
    std::unordered_map<const Node*, std::vector<Entry*>> byTarget_;
    std::vector<Entry*> retired_; // still holding their references
    std::size_t retiredInList_ = 0;
    std::vector<Run> history_; // the dts of the frames deferred entries may owe
    std::uint64_t frames_ = 0; // updates so far
    std::size_t liveDeferred_ = 0;
    bool updating_ = false;
    bool catchingUp_ = false;
};

} // namespace engine
