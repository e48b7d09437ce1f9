#include "engine/actions/ActionManager.h"

#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

namespace {

// Retired entries are swept from the list once they are this many and half of it.
constexpr std::size_t kSweepAtLeast = 32;
// Longest animation round, in steps, whose repeats a catch-up skips.
constexpr std::uint64_t kLongestRound = 4096;

} // namespace

ActionManager::~ActionManager() {
    // Index loops: a stop() may add actions.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        if (deferred_[i]) {
            retire(*deferred_[i]);
        }
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]) {
            retire(*entries_[i]);
        }
    }
    compact();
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
    auto entry = std::make_unique<Entry>(Entry{action, target, paused, false});
    entry->endless = dynamic_cast<RepeatForever*>(action);
    entry->framesOnly =
        entry->endless && entry->endless->onlyAnimatesFrames() && dynamic_cast<Sprite*>(target);
    entry->slot = entries_.size();
    byTarget_.add(target, entry.get());
    entries_.push_back(std::move(entry));
    action->startWithTarget(target);
}

void ActionManager::retire(Entry& entry) {
    if (entry.removed) {
        return;
    }
    const bool wasDeferred = entry.deferred;
    if (wasDeferred) {
        catchUp(entry); // it stops on the frame it would have reached
        entry.deferred = false;
        entry.asleep = false;
        --liveDeferred_;
    }
    entry.removed = true;
    byTarget_.remove(entry.target.get(), &entry);
    if (wasDeferred) {
        refreshOwedFlags(*entry.target);
    }
    retired_.push_back(&entry);
    ++(wasDeferred ? holesInDeferred_ : holesInEntries_);
    entry.action->stop(); // may add or stop actions: the index is consistent by now
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    for (Entry* entry : byTarget_.of(action->target())) {
        if (entry->action == action) {
            retire(*entry);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Oldest first; a stop() may start actions on the target, and those go too.
    while (!byTarget_.of(target).empty()) {
        retire(*byTarget_.of(target).front());
    }
    compact();
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry* entry : byTarget_.of(target)) {
        if (entry->deferred && !entry->paused) {
            catchUp(*entry);
        }
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry* entry : byTarget_.of(target)) {
        if (entry->deferred && entry->paused) {
            entry->owedFrom = frames_; // a paused animation owes nothing
        }
        entry->paused = false;
    }
}

void ActionManager::catchUp(Node& node) {
    if (catchingUp_) {
        return; // the replay itself sets the frames and places
    }
    // Looked up afresh each time: a replayed step may stop actions of the node.
    const auto owed = [&] {
        const std::vector<Entry*>& live = byTarget_.of(&node);
        auto it = std::find_if(live.begin(), live.end(), [&](const Entry* entry) {
            return entry->deferred && !entry->paused && entry->owedFrom < frames_;
        });
        return it == live.end() ? nullptr : *it;
    };
    while (Entry* entry = owed()) {
        catchUp(*entry);
    }
}

bool ActionManager::sleepTarget(Node* target) {
    const std::vector<Entry*>& live = byTarget_.of(target);
    std::size_t stepping = 0;
    for (const Entry* entry : live) {
        if (!entry->endless) {
            return false; // a finite action would have to step in turn with the others
        }
        if (!entry->deferred) {
            ++stepping;
        }
    }
    if (stepping > 1) {
        return false;
    }
    for (Entry* entry : live) {
        if (!entry->deferred) {
            entry->asleep = true;
            defer(entries_[entry->slot]);
        }
    }
    if (stepping > 0) {
        refreshOwedFlags(*target);
    }
    return true;
}

void ActionManager::wakeTarget(Node* target) {
    const std::vector<Entry*> live = byTarget_.of(target); // a replayed step may change the list
    for (Entry* entry : live) {
        if (!entry->removed && entry->asleep) {
            catchUp(*entry);
            entry->asleep = false;
            undefer(*entry);
        }
    }
    refreshOwedFlags(*target);
}

void ActionManager::refreshOwedFlags(Node& target) {
    const std::vector<Entry*>& live = byTarget_.of(&target);
    const auto any = [&](bool Entry::*flag) {
        return std::any_of(live.begin(), live.end(),
                           [&](const Entry* entry) { return entry->*flag; });
    };
    if (auto* sprite = dynamic_cast<Sprite*>(&target)) {
        sprite->setFrameAnimationDeferred(any(&Entry::deferred));
    }
    target.setActionsOwed(any(&Entry::asleep));
}

void ActionManager::catchUp(Entry& entry) {
    const std::uint64_t from = entry.owedFrom;
    entry.owedFrom = frames_;
    if (entry.paused || from >= frames_) {
        return;
    }
    catchingUp_ = true;
    for (const Run& run : history_) {
        const std::uint64_t first = std::max(run.first, from);
        const std::uint64_t end = run.first + run.count;
        if (first < end) {
            replay(*entry.endless, run.dt, end - first);
        }
    }
    catchingUp_ = false;
}

void ActionManager::replay(RepeatForever& action, float dt, std::uint64_t n) {
    // Up to the first clean restart of a round...
    while (n > 0) {
        action.step(dt);
        --n;
        if (action.restartedCleanly()) {
            break;
        }
    }
    // ...then one round measured: from a clean restart every round runs the same, so whole
    // rounds that end where they began change nothing and are skipped.
    const Node* target = action.target();
    const Vec2 start = target ? target->position() : Vec2();
    std::uint64_t round = 0;
    while (n > 0 && round < kLongestRound) {
        action.step(dt);
        --n;
        ++round;
        if (action.restartedCleanly()) {
            if (target && target->position() == start) {
                n %= round;
            }
            break;
        }
    }
    for (; n > 0; --n) {
        action.step(dt);
    }
}

void ActionManager::defer(std::unique_ptr<Entry>& slot) {
    Entry& entry = *slot;
    entry.deferred = true;
    entry.owedFrom = frames_;
    ++liveDeferred_;
    if (entry.framesOnly) {
        static_cast<Sprite*>(entry.target.get())->setFrameAnimationDeferred(true);
    }
    entry.slot = deferred_.size();
    deferred_.push_back(std::move(slot));
    ++holesInEntries_; // the slot left behind is swept like a retired one
}

void ActionManager::undefer(Entry& entry) {
    std::unique_ptr<Entry>& slot = deferred_[entry.slot];
    entry.deferred = false;
    --liveDeferred_;
    entry.slot = entries_.size();
    entries_.push_back(std::move(slot));
    ++holesInDeferred_;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return byTarget_.of(target).size();
}

void ActionManager::update(float dt) {
    assert(!updating_ && "ActionManager::update called from inside an action's step");
    if (updating_) {
        log("ActionManager: update called from inside an action's step; refused");
        return;
    }
    updating_ = true;
    if (liveDeferred_ == 0) {
        history_.clear();
    } else if (!history_.empty() && history_.back().dt == dt) {
        ++history_.back().count;
    } else {
        history_.push_back({frames_, 1, dt});
    }
    ++frames_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The entry keeps the action alive; the list may grow during the step.
        if (!entries_[i] || entries_[i]->removed || entries_[i]->paused) {
            continue;
        }
        Entry& entry = *entries_[i];
        Action* action = entry.action.get();
        action->step(dt);
        if (action->isDone()) {
            retire(entry);
        } else if (entry.framesOnly) {
            defer(entries_[i]); // stepped once; from now on only when looked at
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (updating_) {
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
    sweep(entries_, holesInEntries_);
    sweep(deferred_, holesInDeferred_);
}

void ActionManager::sweep(std::vector<std::unique_ptr<Entry>>& list, std::size_t& holes) {
    if (holes < kSweepAtLeast || holes * 2 < list.size()) {
        return;
    }
    list.erase(std::remove_if(
                   list.begin(), list.end(),
                   [](const std::unique_ptr<Entry>& entry) { return !entry || entry->removed; }),
               list.end());
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->slot = i;
    }
    holes = 0;
}

} // namespace engine
