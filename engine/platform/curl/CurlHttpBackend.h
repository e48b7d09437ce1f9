#pragma once

#include "engine/platform/HttpBackend.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Downloads with libcurl on a small fixed pool of worker threads: requests beyond what the
// workers are running wait in a queue, so a long list of downloads costs a queue entry
// each, not a thread each. Workers start as the queue needs them, up to the pool's size,
// and live until the backend goes.
class CurlHttpBackend : public HttpBackend {
public:
    static constexpr std::size_t kWorkers = 4;

    explicit CurlHttpBackend(std::size_t workers = kWorkers);
    // Cancels the running transfers, drops the queued ones and waits for the workers.
    ~CurlHttpBackend() override;
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void start(HttpTransfer transfer, Done done) override;

    // Worker threads started so far.
    std::size_t workerCount();

private:
    struct Job {
        HttpTransfer transfer;
        Done done;
    };
    void work();

    const std::size_t maxWorkers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    // Set when the backend goes; running transfers abort at their next progress check.
    std::atomic<bool> closing_{false};
};

} // namespace engine
