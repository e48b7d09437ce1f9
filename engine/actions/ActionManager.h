#pragma once

#include "engine/actions/Action.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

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
    // Steps the unpaused actions; actions added meanwhile wait for the next update.
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        bool paused;
        bool removed;
    };
    // The live entries of a target; empty when it has none.
    const std::vector<Entry*>& entriesOf(const Node* target) const;
    // Stops the entry's action; its references go when entries are compacted.
    void retire(Entry& entry);
    // Drops the references of retired entries (unless a step is under way) and, now and
    // then, the retired entries themselves.
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_; // in the order added
    // Live entries by target, so per-target work costs what the target has, not every entry.
    std::unordered_map<const Node*, std::vector<Entry*>> byTarget_;
    std::vector<Entry*> retired_; // still holding their references
    std::size_t retiredInList_ = 0;
    bool updating_ = false;
};

} // namespace engine
