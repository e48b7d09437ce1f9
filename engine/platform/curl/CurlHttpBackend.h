#pragma once

#include "engine/platform/HttpBackend.h"
#include "engine/platform/curl/CurlApi.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Downloads with libcurl on a small fixed pool of worker threads: requests beyond what the
// workers are running wait in a queue, so a long list of downloads costs a queue entry
// each, not a thread each. Workers start as the queue needs them, up to the pool's size,
// and end when it is empty, so an idle game holds no download thread (nor TLS state that
// would outlive the TLS library at exit). Nor do they run ahead of the main thread: while
// twice the pool's size of finished downloads wait for it, no new one starts, so the
// bodies held in memory stay bounded however slowly the main thread saves them.
// libcurl itself is loaded by the first download (CurlApi); when it cannot be, every
// download fails with the reason, and the game goes on without them.
class CurlHttpBackend : public HttpBackend {
public:
    static constexpr std::size_t kWorkers = 4;

    explicit CurlHttpBackend(std::size_t workers = kWorkers,
                             std::string library = CurlApi::kLibrary);
    // Cancels the running transfers, drops the queued ones and waits for the workers.
    ~CurlHttpBackend() override;
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void start(HttpTransfer transfer, Done done) override;

private:
    struct Job {
        HttpTransfer transfer;
        Done done;
    };
    // What the workers share with the completions they hand on, which may outlive the
    // backend in the main thread's queue.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> queue;
        // Workers started and not yet ended; of those, the ones waiting for the main thread.
        std::size_t running = 0;
        std::size_t waiting = 0;
        // Workers that have ended, to be joined.
        std::vector<std::thread::id> ended;
        // Completions handed on and not yet handled by the main thread.
        std::size_t unhandled = 0;
        std::size_t maxUnhandled = 0;
        // Set when the backend goes; running transfers abort at their next progress check.
        std::atomic<bool> closing{false};
        // Set before the first worker starts, and then only read.
        CurlApi api;
    };
    static void work(const std::shared_ptr<State>& state);
    // Takes the ended workers out of the pool (under the state's lock), to be joined.
    std::vector<std::thread> takeEnded();
    // Loads libcurl the first time; false when it cannot be had (the reason in unavailable_).
    bool loaded();

    const std::size_t maxWorkers_;
    const std::string library_;
    bool tried_ = false;
    std::string unavailable_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::vector<std::thread> workers_;
};

} // namespace engine
