#include "engine/core/Scheduler.h"

#include "engine/base/Log.h"
#include "engine/core/TimeTolerance.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

namespace {

// Retired entries are swept from the lists once they are this many and half of them.
constexpr std::size_t kSweepAtLeast = 32;

} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // compact() does nothing while this is set, and the entries must be released here.
    updating_ = false;
    unscheduleAll();
}

Scheduler::Entry* Scheduler::findUpdate(const Node* node) const {
    for (Entry* entry : byTarget_.of(node)) {
        // A target may have keyed callbacks too; their entries have no node.
        if (entry->node == node) {
            return entry;
        }
    }
    return nullptr;
}

Scheduler::Entry* Scheduler::findTimer(const Ref* target, const std::string& key) const {
    for (Entry* entry : byTarget_.of(target)) {
        if (!entry->node && entry->key == key) {
            return entry;
        }
    }
    return nullptr;
}

void Scheduler::add(std::unique_ptr<Entry> entry) {
    // Breaks ties between equal priorities: the entry scheduled first runs first. A suspended
    // entry keeps its number and so returns to its old place among its equals.
    entry->seq = nextSeq_++;
    byTarget_.add(entry->target.get(), entry.get());
    if (updating_) {
        added_.push_back(std::move(entry));
    } else if (entry->node) {
        insertUpdate(std::move(entry));
    } else {
        timers_.push_back(std::move(entry));
    }
}

void Scheduler::insertUpdate(std::unique_ptr<Entry> entry) {
    if (entry->paused) {
        setAside(std::move(entry));
        return;
    }
    auto at = std::upper_bound(
        updates_.begin(), updates_.end(), entry,
        [](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->seq < b->seq;
        });
    updates_.insert(at, std::move(entry));
}

void Scheduler::setAside(std::unique_ptr<Entry> entry) {
    entry->aside = true;
    entry->slot = paused_.size();
    paused_.push_back(std::move(entry));
}

void Scheduler::setPausedAside() {
    pausedInUpdates_ = false;
    for (auto& entry : updates_) {
        if (entry->paused && !entry->removed) {
            setAside(std::move(entry));
        }
    }
    updates_.erase(std::remove(updates_.begin(), updates_.end(), nullptr), updates_.end());
}

// The entry stays in its list, so a callback that unschedules itself is not destroyed while it
// runs. byTarget_ forgets it at once, so lookups no longer find it and the same key can be
// scheduled anew.
void Scheduler::retire(Entry& entry) {
    entry.removed = true;
    byTarget_.remove(entry.target.get(), &entry);
    retired_.push_back(&entry);
    ++retiredInLists_;
}

void Scheduler::scheduleUpdate(Node* node, int priority, bool paused) {
    if (!node) {
        return;
    }
    if (Entry* existing = findUpdate(node)) {
        // With the same priority nothing changes, and paused is not applied to the existing entry.
        if (existing->priority == priority) {
            return;
        }
        retire(*existing); // moved below
    }
    auto entry = std::make_unique<Entry>();
    entry->target = node;
    entry->node = node;
    entry->priority = priority;
    entry->paused = paused;
    // Added before compact() drops the old entry's reference, so the node is held throughout a
    // change of priority.
    add(std::move(entry));
    compact();
}

void Scheduler::unscheduleUpdate(Node* node) {
    if (Entry* entry = findUpdate(node)) {
        retire(*entry);
        compact();
    }
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
    return findUpdate(node) != nullptr;
}

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval,
                         bool paused) {
    if (!target || !callback) {
        return;
    }
    Callback replaced;
    if (Entry* existing = findTimer(target, key)) {
        if (!updating_) {
            // Outside a frame nothing runs the old callback: swap it in place, keeping the order.
            replaced = std::move(existing->callback);
            existing->callback = std::move(callback);
            existing->interval = interval;
            existing->elapsed = 0;
            existing->paused = paused;
            return; // the old callback is destroyed only now, with the lists consistent
        }
        // It may be the callback that is running: retire it and add the new one.
        retire(*existing);
    }
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->callback = std::move(callback);
    entry->key = key;
    entry->interval = interval;
    entry->paused = paused;
    add(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (Entry* entry = findTimer(target, key)) {
        retire(*entry);
        compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (byTarget_.of(target).empty()) {
        return;
    }
    // Asks for the list again on each round, because retire() takes the entry out of it.
    while (!byTarget_.of(target).empty()) {
        retire(*byTarget_.of(target).front());
    }
    compact();
}

void Scheduler::unscheduleAll() {
    for (List* list : {&updates_, &timers_, &added_, &paused_}) {
        for (auto& entry : *list) {
            if (entry && !entry->removed) {
                retire(*entry);
            }
        }
    }
    compact();
}

void Scheduler::pauseTarget(Ref* target) {
    // Updates leave updates_ before the next frame, all at once: pausing a whole level one
    // node at a time stays linear.
    for (Entry* entry : byTarget_.of(target)) {
        if (!entry->paused) {
            entry->paused = true;
            pausedInUpdates_ = pausedInUpdates_ || entry->node != nullptr;
        }
    }
}

void Scheduler::resumeTarget(Ref* target) {
    // A copy, like every walk over a target's entries while the lists change.
    const std::vector<Entry*> live = byTarget_.of(target);
    for (Entry* entry : live) {
        if (!entry->paused) {
            continue;
        }
        entry->paused = false;
        if (!entry->aside) {
            continue; // still in updates_ (or added_): it simply runs again
        }
        entry->aside = false;
        std::unique_ptr<Entry> back = std::move(paused_[entry->slot]);
        ++holesInPaused_;
        if (updating_) {
            added_.push_back(std::move(back));
        } else {
            insertUpdate(std::move(back));
        }
    }
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    const std::vector<Entry*>& live = byTarget_.of(target);
    // A target with nothing scheduled does not count as paused; all_of alone would say true for an
    // empty list.
    return !live.empty() &&
           std::all_of(live.begin(), live.end(), [](const Entry* entry) { return entry->paused; });
}

void Scheduler::update(float dt) {
    assert(!updating_ && "Scheduler::update called from inside a scheduled callback");
    if (updating_) {
        // Stepping again would run every callback twice in one frame.
        log("Scheduler: update called from inside a scheduled callback; refused");
        return;
    }
    if (pausedInUpdates_) {
        setPausedAside();
    }
    updating_ = true;
    // Nothing is erased and nothing appended to these lists while updating_ is set, so
    // indexes stay valid across the callbacks.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Entry& entry = *updates_[i];
        if (!entry.removed && !entry.paused) {
            entry.node->update(dt);
        }
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Entry& entry = *timers_[i];
        if (!entry.removed && !entry.paused) {
            runTimer(entry, dt);
        }
    }
    updating_ = false;

    List added;
    added.swap(added_);
    for (auto& entry : added) {
        if (entry->node) {
            insertUpdate(std::move(entry));
        } else {
            timers_.push_back(std::move(entry));
        }
    }
    compact();
}

void Scheduler::runTimer(Entry& entry, float dt) {
    // An interval of 0 or less means every frame, with the frame's own dt.
    if (entry.interval <= 0) {
        entry.callback(dt);
        return;
    }
    entry.elapsed += dt;
    // With interval 0.5 and dt 0.2 the callback runs on the third frame and gets about 0.6.
    // Counting restarts at 0, so the excess 0.1 is not carried over, and a long frame gives one
    // call, not several.
    if (entry.elapsed + kTimeTolerance >= entry.interval) {
        const float passed = static_cast<float>(entry.elapsed);
        entry.elapsed = 0;
        entry.callback(passed);
    }
}

void Scheduler::compact() {
    if (updating_) {
        return; // update() compacts when the frame's callbacks are done
    }
    // References of retired entries are dropped last, when a target's destructor may call
    // back into the scheduler and find everything consistent.
    std::vector<std::pair<Callback, RefPtr<Ref>>> dropped;
    dropped.reserve(retired_.size());
    for (Entry* entry : retired_) {
        dropped.emplace_back(std::move(entry->callback), std::move(entry->target));
    }
    retired_.clear();
    const std::size_t total = updates_.size() + timers_.size() + added_.size() + paused_.size();
    const std::size_t holes = retiredInLists_ + holesInPaused_;
    if (holes >= kSweepAtLeast && holes * 2 >= total) {
        for (List* list : {&updates_, &timers_, &added_, &paused_}) {
            list->erase(std::remove_if(list->begin(), list->end(),
                                       [](const std::unique_ptr<Entry>& entry) {
                                           return !entry || entry->removed;
                                       }),
                        list->end());
        }
        for (std::size_t i = 0; i < paused_.size(); ++i) {
            paused_[i]->slot = i;
        }
        retiredInLists_ = 0;
        holesInPaused_ = 0;
    }
}

} // namespace engine
