#pragma once

#include "engine/base/Ref.h"
#include "engine/base/TargetIndex.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Per-frame callbacks. Each frame runs the node updates (lower priority first,
// equal priority in scheduling order), then the keyed callbacks in scheduling
// order. The scheduler retains every scheduled target until it is unscheduled.
// Scheduling and unscheduling from inside a callback is safe: a callback
// removed in a frame does not run again, not even later in that frame, and one
// added in a frame first runs in the next frame. Stepping the scheduler from inside a
// callback is a fault: it asserts in debug builds and is refused with a log line.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // node->update(dt) every frame. Scheduling again with another priority moves the entry.
    void scheduleUpdate(Node* node, int priority, bool paused);
    void unscheduleUpdate(Node* node);
    bool isUpdateScheduled(const Node* node) const;

    // callback(dt) every interval seconds (0: every frame), dt being the time since its last
    // run. Scheduling a key the target already has replaces the callback and the interval.
    void schedule(Callback callback, Ref* target, const std::string& key, float interval,
                  bool paused);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // Drops the update and every keyed callback of the target.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    // A paused update is set aside without losing its place, and costs nothing per frame
    // meanwhile; resumed, it runs again in the order it had. Paused or resumed during a
    // frame, it takes effect from the next.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    // True when the target has entries and all of them are paused.
    bool isTargetPaused(const Ref* target) const;

    void update(float dt);

private:
    struct Entry {
        RefPtr<Ref> target;
        Node* node = nullptr; // set for update entries
        int priority = 0;
        Callback callback;
        std::string key;
        float interval = 0;
        double elapsed = 0;
        bool paused = false;
        bool removed = false;
        bool aside = false;    // a paused update moved to paused_
        std::size_t slot = 0;  // its index there
        std::uint64_t seq = 0; // order of scheduling: places an update among equal priorities
    };
    using List = std::vector<std::unique_ptr<Entry>>;

    Entry* findUpdate(const Node* node) const;
    Entry* findTimer(const Ref* target, const std::string& key) const;
    void add(std::unique_ptr<Entry> entry);
    // Into updates_ at its place by priority, then order of scheduling, or into paused_.
    void insertUpdate(std::unique_ptr<Entry> entry);
    void setAside(std::unique_ptr<Entry> entry);
    // Moves the paused entries of updates_ to paused_.
    void setPausedAside();
    void retire(Entry& entry);
    void runTimer(Entry& entry, float dt);
    // Drops the references of retired entries and, now and then, the retired entries.
    void compact();

    List updates_; // sorted by priority, then order of scheduling
    List timers_;
    List added_;  // scheduled or resumed during update(), merged after it
    List paused_; // paused updates, with holes where resumed ones were
    std::size_t holesInPaused_ = 0;
    std::uint64_t nextSeq_ = 0;
    bool pausedInUpdates_ = false; // paused updates still in updates_, set aside before a frame
    // The live entries of each target.
    TargetIndex<Ref, Entry> byTarget_;
    std::vector<Entry*> retired_; // still holding their references
    std::size_t retiredInLists_ = 0;
    bool updating_ = false;
};

} // namespace engine
