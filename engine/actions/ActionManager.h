#pragma once

#include "engine/actions/Action.h"

#include <cstddef>
#include <vector>

namespace engine {

class Node;

// Steps every running action once per frame. Retains each running action and
// its target; adding or stopping actions from inside a step is safe.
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
    // Stops the entry's action; its references go when entries are compacted.
    void retire(Entry& entry);
    // Drops retired entries unless a step is under way.
    void compact();

    std::vector<Entry> entries_;
    bool updating_ = false;
    bool hasRetired_ = false;
};

} // namespace engine
