#include "engine/core/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

// Sums of float frame steps land a hair short of exact intervals; 0.5 s must
// still pass after 30 steps of 1/60 s.
constexpr double kTimeTolerance = 1e-5;

} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    updating_ = false;
    unscheduleAll();
}

template <typename Visit> void Scheduler::forEachLive(Visit visit) {
    for (std::vector<Entry>* list : {&updates_, &timers_, &added_}) {
        for (Entry& entry : *list) {
            if (!entry.removed) {
                visit(entry);
            }
        }
    }
}

Scheduler::Entry* Scheduler::findUpdate(const Node* node) {
    Entry* found = nullptr;
    forEachLive([&](Entry& entry) {
        if (entry.node == node) {
            found = &entry;
        }
    });
    return found;
}

Scheduler::Entry* Scheduler::findTimer(const Ref* target, const std::string& key) {
    Entry* found = nullptr;
    forEachLive([&](Entry& entry) {
        if (!entry.node && entry.target.get() == target && entry.key == key) {
            found = &entry;
        }
    });
    return found;
}

void Scheduler::scheduleUpdate(Node* node, int priority, bool paused) {
    if (!node) {
        return;
    }
    if (Entry* existing = findUpdate(node)) {
        if (existing->priority == priority) {
            return;
        }
        existing->removed = true; // moved below; dropped at the next compaction
    }
    Entry entry;
    entry.target = node;
    entry.node = node;
    entry.priority = priority;
    entry.paused = paused;
    if (updating_) {
        added_.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
        compact();
    }
}

void Scheduler::insertUpdate(Entry entry) {
    auto at = std::upper_bound(
        updates_.begin(), updates_.end(), entry.priority,
        [](int priority, const Entry& other) { return priority < other.priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(Node* node) {
    if (Entry* entry = findUpdate(node)) {
        entry->removed = true;
        compact();
    }
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
    return const_cast<Scheduler*>(this)->findUpdate(node) != nullptr;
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
        existing->removed = true;
    }
    Entry entry;
    entry.target = target;
    entry.callback = std::move(callback);
    entry.key = key;
    entry.interval = interval;
    entry.paused = paused;
    (updating_ ? added_ : timers_).push_back(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (Entry* entry = findTimer(target, key)) {
        entry->removed = true;
        compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return const_cast<Scheduler*>(this)->findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    bool any = false;
    forEachLive([&](Entry& entry) {
        if (entry.target.get() == target) {
            entry.removed = true;
            any = true;
        }
    });
    if (any) {
        compact();
    }
}

void Scheduler::unscheduleAll() {
    forEachLive([](Entry& entry) { entry.removed = true; });
    compact();
}

void Scheduler::pauseTarget(Ref* target) {
    forEachLive([&](Entry& entry) {
        if (entry.target.get() == target) {
            entry.paused = true;
        }
    });
}

void Scheduler::resumeTarget(Ref* target) {
    forEachLive([&](Entry& entry) {
        if (entry.target.get() == target) {
            entry.paused = false;
        }
    });
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    bool any = false;
    bool allPaused = true;
    const_cast<Scheduler*>(this)->forEachLive([&](Entry& entry) {
        if (entry.target.get() == target) {
            any = true;
            allPaused = allPaused && entry.paused;
        }
    });
    return any && allPaused;
}

void Scheduler::update(float dt) {
    if (updating_) {
        return; // a callback stepping the scheduler again would run everything twice
    }
    updating_ = true;
    // Nothing is erased and nothing appended to these lists while updating_ is set, so
    // indexes stay valid across the callbacks.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        if (!updates_[i].removed && !updates_[i].paused) {
            updates_[i].node->update(dt);
        }
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (!timers_[i].removed && !timers_[i].paused) {
            runTimer(timers_[i], dt);
        }
    }
    updating_ = false;

    std::vector<Entry> added;
    added.swap(added_);
    for (Entry& entry : added) {
        if (entry.node) {
            insertUpdate(std::move(entry));
        } else {
            timers_.push_back(std::move(entry));
        }
    }
    compact();
}

void Scheduler::runTimer(Entry& entry, float dt) {
    if (entry.interval <= 0) {
        entry.callback(dt);
        return;
    }
    entry.elapsed += dt;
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
    // Removed entries leave the lists first; their references are dropped afterwards, when a
    // target's destructor may call back into the scheduler and find everything consistent.
    std::vector<Entry> dropped;
    for (std::vector<Entry>* list : {&updates_, &timers_, &added_}) {
        auto keep = std::stable_partition(list->begin(), list->end(),
                                          [](const Entry& entry) { return !entry.removed; });
        std::move(keep, list->end(), std::back_inserter(dropped));
        list->erase(keep, list->end());
    }
}

} // namespace engine
