#include "engine/actions/ActionManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    for (Entry& entry : entries_) {
        retire(entry);
    }
    // Releasing a target may destroy it, and its destructor may call back in.
    std::vector<Entry> dropped;
    dropped.swap(entries_);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    if (action->target()) {
        log("ActionManager: an action runs on one node at a time; run a fresh one");
        return;
    }
    entries_.push_back(Entry{action, target, paused, false});
    action->startWithTarget(target);
}

void ActionManager::retire(Entry& entry) {
    if (entry.removed) {
        return;
    }
    entry.removed = true;
    hasRetired_ = true;
    entry.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (Entry& entry : entries_) {
        if (entry.action == action) {
            retire(entry);
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Index loop: a stop() may add actions and grow the vector.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].target == target) {
            retire(entries_[i]);
        }
    }
    compact();
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target == target) {
            entry.paused = true;
        }
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target == target) {
            entry.paused = false;
        }
    }
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    std::size_t count = 0;
    for (const Entry& entry : entries_) {
        if (!entry.removed && entry.target == target) {
            ++count;
        }
    }
    return count;
}

void ActionManager::update(float dt) {
    updating_ = true;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].paused) {
            continue;
        }
        // The entry keeps the action alive; the vector may grow during the step.
        Action* action = entries_[i].action.get();
        action->step(dt);
        if (action->isDone()) {
            retire(entries_[i]);
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (updating_ || !hasRetired_) {
        return;
    }
    hasRetired_ = false;
    std::vector<Entry> dropped;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed) {
            dropped.push_back(std::move(entries_[i]));
        } else {
            if (kept != i) {
                entries_[kept] = std::move(entries_[i]);
            }
            ++kept;
        }
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    // dropped releases its actions and targets here, once entries_ is consistent again.
}

} // namespace engine
