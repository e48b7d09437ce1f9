#include "engine/actions/ActionManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

namespace {

// Retired entries are swept from the list once they are this many and half of it.
constexpr std::size_t kSweepAtLeast = 32;

} // namespace

ActionManager::~ActionManager() {
    // Index loop: a stop() may add actions.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        retire(*entries_[i]);
    }
    compact();
}

const std::vector<ActionManager::Entry*>& ActionManager::entriesOf(const Node* target) const {
    static const std::vector<Entry*> none;
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? none : it->second;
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
    entries_.push_back(std::make_unique<Entry>(Entry{action, target, paused, false}));
    byTarget_[target].push_back(entries_.back().get());
    action->startWithTarget(target);
}

void ActionManager::retire(Entry& entry) {
    if (entry.removed) {
        return;
    }
    entry.removed = true;
    auto it = byTarget_.find(entry.target.get());
    std::vector<Entry*>& live = it->second;
    live.erase(std::find(live.begin(), live.end(), &entry));
    if (live.empty()) {
        byTarget_.erase(it);
    }
    retired_.push_back(&entry);
    ++retiredInList_;
    entry.action->stop(); // may add or stop actions: the index is consistent by now
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    for (Entry* entry : entriesOf(action->target())) {
        if (entry->action == action) {
            retire(*entry);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Oldest first; a stop() may start actions on the target, and those go too.
    while (byTarget_.count(target)) {
        retire(*byTarget_.find(target)->second.front());
    }
    compact();
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry* entry : entriesOf(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry* entry : entriesOf(target)) {
        entry->paused = false;
    }
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return entriesOf(target).size();
}

void ActionManager::update(float dt) {
    assert(!updating_ && "ActionManager::update called from inside an action's step");
    if (updating_) {
        log("ActionManager: update called from inside an action's step; refused");
        return;
    }
    updating_ = true;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The entry keeps the action alive; the list may grow during the step.
        Entry& entry = *entries_[i];
        if (entry.removed || entry.paused) {
            continue;
        }
        Action* action = entry.action.get();
        action->step(dt);
        if (action->isDone()) {
            retire(entry);
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (updating_ || retired_.empty()) {
        return;
    }
    // References go last, once the list is consistent again: releasing a target may
    // destroy it, and its destructor may call back in.
    std::vector<std::pair<RefPtr<Action>, RefPtr<Node>>> dropped;
    dropped.reserve(retired_.size());
    for (Entry* entry : retired_) {
        dropped.emplace_back(std::move(entry->action), std::move(entry->target));
    }
    retired_.clear();
    if (retiredInList_ >= kSweepAtLeast && retiredInList_ * 2 >= entries_.size()) {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(),
                           [](const std::unique_ptr<Entry>& entry) { return entry->removed; }),
            entries_.end());
        retiredInList_ = 0;
    }
}

} // namespace engine
