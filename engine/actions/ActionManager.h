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
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        bool paused;
        bool removed;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
