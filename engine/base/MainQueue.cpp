/*
 * Collects work under a mutex and runs it in posting order.
 */
#include "engine/base/MainQueue.h"

namespace engine {

MainQueue& MainQueue::instance() {
    static MainQueue queue;
    return queue;
}

void MainQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(work));
}

std::size_t MainQueue::pendingCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

void MainQueue::runPending() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that items run unlocked: one that posts more work would otherwise lock
        // the mutex its own thread holds.
        work.swap(pending_);
    }
    for (auto& item : work) {
        item();
    }
}

} // namespace engine
