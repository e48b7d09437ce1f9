#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread and run on the main thread by the Director at
// the start of the next frame (HTTP completions use it).
class MainQueue {
public:
    static MainQueue& instance();

    void post(std::function<void()> work);
    // Runs what was posted before this call, in order; on the main thread only.
    void runPending();
    // Work posted and not yet run.
    std::size_t pendingCount();

private:
    MainQueue() = default;
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

} // namespace engine
