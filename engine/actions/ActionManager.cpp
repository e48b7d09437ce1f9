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
    for (List& list : lists_) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]) {
                retire(*list[i]);
            }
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
    auto entry = std::make_unique<Entry>();
    entry->action = action;
    entry->target = target;
    entry->order = nextOrder_++;
    entry->paused = paused;
    auto* endless = dynamic_cast<RepeatForever*>(action);
    if (endless && endless->onlyAnimatesFrames() && dynamic_cast<Sprite*>(target)) {
        entry->framesOnly = endless;
    }
    byTarget_.add(target, entry.get());
    entry->place = paused ? kPaused : kStepped;
    List& list = lists_[entry->place];
    entry->slot = list.size();
    list.push_back(std::move(entry));
    action->startWithTarget(target);
}

void ActionManager::moveTo(Entry& entry, Place place) {
    List& from = lists_[entry.place];
    std::unique_ptr<Entry> moved = std::move(from[entry.slot]);
    ++holes_[entry.place];
    if (entry.place == kDeferred) {
        --liveDeferred_;
    }
    if (place == kDeferred) {
        ++liveDeferred_;
    }
    List& to = lists_[place];
    entry.place = place;
    entry.slot = to.size();
    to.push_back(std::move(moved));
}

void ActionManager::retire(Entry& entry) {
    if (entry.removed) {
        return;
    }
    const bool wasDeferred = entry.place == kDeferred;
    if (wasDeferred) {
        catchUp(entry); // it stops on the frame it would have reached
        --liveDeferred_;
    }
    entry.removed = true;
    byTarget_.remove(entry.target.get(), &entry);
    if (wasDeferred) {
        refreshDeferredFlag(*entry.target);
    }
    retired_.push_back(&entry);
    ++holes_[entry.place];
    entry.action->stop(); // may add or stop actions: the index is consistent by now
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    const std::vector<Entry*>& live = byTarget_.of(action->target());
    auto it = std::find_if(live.begin(), live.end(),
                           [&](const Entry* entry) { return entry->action == action; });
    if (it != live.end()) {
        retire(**it);
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Oldest first, looked up afresh each time: a stop() may start actions on the target,
    // and those go too.
    while (!byTarget_.of(target).empty()) {
        retire(*byTarget_.of(target).front());
    }
    compact();
}

void ActionManager::pauseTarget(Node* target) {
    // A copy: catching up an animation must not walk a list that may change under it.
    const std::vector<Entry*> live = byTarget_.of(target);
    for (Entry* entry : live) {
        if (entry->removed || entry->paused) {
            continue;
        }
        if (entry->place == kDeferred) {
            catchUp(*entry);
        } else {
            moveTo(*entry, kPaused);
        }
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    const std::vector<Entry*> live = byTarget_.of(target);
    for (Entry* entry : live) {
        if (entry->removed || !entry->paused) {
            continue;
        }
        entry->paused = false;
        if (entry->place == kDeferred) {
            entry->owedFrom = frames_; // a paused animation owes nothing
        } else {
            moveTo(*entry, kResumed);
        }
    }
}

void ActionManager::catchUp(Node& node) {
    if (catchingUp_) {
        return; // the replay itself sets the frames
    }
    // Looked up afresh each time: a replayed step may stop actions of the node.
    const auto owed = [&] {
        const std::vector<Entry*>& live = byTarget_.of(&node);
        auto it = std::find_if(live.begin(), live.end(), [&](const Entry* entry) {
            return entry->place == kDeferred && !entry->paused && entry->owedFrom < frames_;
        });
        return it == live.end() ? nullptr : *it;
    };
    while (Entry* entry = owed()) {
        catchUp(*entry);
    }
}

void ActionManager::refreshDeferredFlag(Node& target) {
    if (auto* sprite = dynamic_cast<Sprite*>(&target)) {
        const std::vector<Entry*>& live = byTarget_.of(&target);
        sprite->setFrameAnimationDeferred(
            std::any_of(live.begin(), live.end(),
                        [](const Entry* entry) { return entry->place == kDeferred; }));
    }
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
            replay(*entry.framesOnly, run.dt, end - first);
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
    // ...then one round measured: from a clean restart every round of frames runs the same,
    // so whole rounds are skipped.
    std::uint64_t round = 0;
    while (n > 0 && round < kLongestRound) {
        action.step(dt);
        --n;
        ++round;
        if (action.restartedCleanly()) {
            n %= round;
            break;
        }
    }
    for (; n > 0; --n) {
        action.step(dt);
    }
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return byTarget_.of(target).size();
}

void ActionManager::mergeResumed() {
    List& resumed = lists_[kResumed];
    if (resumed.empty()) {
        return;
    }
    compact(); // no retired entry keeps references past this point
    const auto live = [](const std::unique_ptr<Entry>& entry) { return entry && !entry->removed; };
    const auto byOrder = [](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) {
        return a->order < b->order;
    };
    List& stepped = lists_[kStepped];
    resumed.erase(std::stable_partition(resumed.begin(), resumed.end(), live), resumed.end());
    stepped.erase(std::stable_partition(stepped.begin(), stepped.end(), live), stepped.end());
    std::sort(resumed.begin(), resumed.end(), byOrder);
    List merged;
    merged.reserve(stepped.size() + resumed.size());
    std::merge(std::make_move_iterator(stepped.begin()), std::make_move_iterator(stepped.end()),
               std::make_move_iterator(resumed.begin()), std::make_move_iterator(resumed.end()),
               std::back_inserter(merged), byOrder);
    stepped.swap(merged);
    resumed.clear();
    holes_[kStepped] = 0;
    holes_[kResumed] = 0;
    for (std::size_t i = 0; i < stepped.size(); ++i) {
        stepped[i]->place = kStepped;
        stepped[i]->slot = i;
    }
}

void ActionManager::update(float dt) {
    assert(!updating_ && "ActionManager::update called from inside an action's step");
    if (updating_) {
        log("ActionManager: update called from inside an action's step; refused");
        return;
    }
    mergeResumed();
    updating_ = true;
    if (liveDeferred_ == 0) {
        history_.clear();
    } else if (!history_.empty() && history_.back().dt == dt) {
        ++history_.back().count;
    } else {
        history_.push_back({frames_, 1, dt});
    }
    ++frames_;
    mayShow_ = liveDeferred_ > 0;
    List& stepped = lists_[kStepped];
    const std::size_t count = stepped.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The entry keeps the action alive; the list may grow during the step, and a pause
        // moves entries out of it.
        if (!stepped[i] || stepped[i]->removed || stepped[i]->paused) {
            continue;
        }
        Entry& entry = *stepped[i];
        Action* action = entry.action.get();
        mayShow_ = mayShow_ || (entry.target->isRunning() && entry.target->isVisible());
        action->step(dt);
        if (action->isDone()) {
            retire(entry);
        } else if (entry.framesOnly && entry.place == kStepped && !entry.paused) {
            // Stepped once; from now on only when looked at.
            entry.owedFrom = frames_;
            moveTo(entry, kDeferred);
            static_cast<Sprite*>(entry.target.get())->setFrameAnimationDeferred(true);
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (updating_) {
        return;
    }
    // References go last, once the lists are consistent again: releasing a target may
    // destroy it, and its destructor may call back in.
    std::vector<std::pair<RefPtr<Action>, RefPtr<Node>>> dropped;
    dropped.reserve(retired_.size());
    for (Entry* entry : retired_) {
        dropped.emplace_back(std::move(entry->action), std::move(entry->target));
    }
    retired_.clear();
    for (std::size_t place = 0; place < kPlaces; ++place) {
        sweep(static_cast<Place>(place));
    }
}

void ActionManager::sweep(Place place) {
    List& list = lists_[place];
    std::size_t& holes = holes_[place];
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
