/*
 * Queues HTTP transfers and runs them on worker threads, each with its own libcurl handle. start()
 * adds a job and, if too few workers are free, a thread; work() takes jobs from the front, runs
 * them unlocked and passes the outcome to the job's callback. The queue and the counters live in a
 * shared State under one mutex, while the thread list stays with the backend and is trimmed by
 * later start() calls.
 */
#include "engine/platform/curl/CurlHttpBackend.h"

#include "engine/platform/curl/CurlDownload.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <system_error>

namespace engine {

CurlHttpBackend::CurlHttpBackend(std::size_t workers, std::string library)
    : maxWorkers_(std::max<std::size_t>(workers, 1)), library_(std::move(library)) {
    // With four workers the limit is 8; a request for zero workers counts as one and gives 2.
    state_->maxUnhandled = 2 * maxWorkers_;
}

CurlHttpBackend::~CurlHttpBackend() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Set under the mutex so that a worker cannot miss it between testing its wait condition
        // and going to sleep.
        state_->closing = true;
        state_->queue.clear();
    }
    state_->wake.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
    // Only after the joins: each worker cleans up its libcurl handle as it ends, which must come
    // before the global cleanup.
    if (tried_ && unavailable_.empty()) {
        state_->api.globalCleanup();
    }
}

bool CurlHttpBackend::loaded() {
    if (!tried_) {
        // Set before the attempt, so a failed load is not tried again: later calls find the reason
        // still in unavailable_.
        tried_ = true;
        std::optional<CurlApi> api = CurlApi::load(library_, unavailable_);
        if (api) {
            state_->api = *api;
            state_->api.globalInit(CURL_GLOBAL_DEFAULT);
        } else {
            log("%s", unavailable_.c_str());
        }
    }
    return unavailable_.empty();
}

void CurlHttpBackend::start(HttpTransfer transfer, Done done) {
    if (!loaded()) {
        done(transfer.finish(0, unavailable_));
        return;
    }
    State& state = *state_;
    std::unique_lock<std::mutex> lock(state.mutex);
    state.queue.push_back(Job{std::move(transfer), std::move(done)});
    std::vector<std::thread> ended = takeEnded();
    // Busy workers do not count as free: with one job queued, one worker busy and none waiting, 1
    // > 0 starts a second thread. With one waiting, 1 > 1 is false and that worker is left to take
    // the job.
    if (state.queue.size() > state.waiting && state.running < maxWorkers_) {
        try {
            workers_.emplace_back([shared = state_] { work(shared); });
            // The new worker cannot lower this count first, as it needs the mutex held here.
            ++state.running;
        } catch (const std::system_error& error) {
            // With a worker running the job only waits longer; with none it would wait for
            // ever.
            if (state.running == 0) {
                // The mutex has been held since the push, so the last entry is still this call's
                // job. Its callback runs unlocked because it might call start() again.
                Job job = std::move(state.queue.back());
                state.queue.pop_back();
                lock.unlock();
                job.done(job.transfer.finish(0, std::string("cannot start a download thread: ") +
                                                    error.what()));
                lock.lock();
            }
        }
    }
    lock.unlock();
    state.wake.notify_one();
    // Joined without the mutex: an ended worker may still be cleaning up its libcurl handle, and
    // the other workers should not wait for that.
    for (std::thread& worker : ended) {
        worker.join();
    }
}

std::vector<std::thread> CurlHttpBackend::takeEnded() {
    std::vector<std::thread> ended;
    std::vector<std::thread::id>& ids = state_->ended;
    for (auto it = workers_.begin(); !ids.empty() && it != workers_.end();) {
        auto id = std::find(ids.begin(), ids.end(), it->get_id());
        if (id == ids.end()) {
            ++it;
            continue;
        }
        // An id cannot be reused before its thread is joined, so a match is surely the ended
        // worker.
        ids.erase(id);
        ended.push_back(std::move(*it));
        it = workers_.erase(it);
    }
    return ended;
}

void CurlHttpBackend::work(const std::shared_ptr<State>& shared) {
    State& state = *shared;
    CurlDownload download(state.api);
    std::unique_lock<std::mutex> lock(state.mutex);
    for (;;) {
        ++state.waiting;
        state.wake.wait(lock, [&state] {
            return state.closing || state.queue.empty() || state.unhandled < state.maxUnhandled;
        });
        --state.waiting;
        if (state.closing || state.queue.empty()) {
            break;
        }
        Job job = std::move(state.queue.front());
        state.queue.pop_front();
        // Counted before the transfer runs, so the limit covers running transfers too: at a limit
        // of 8, three running and five unreleased completions make a fourth worker wait.
        ++state.unhandled;
        lock.unlock();
        HttpTransfer::Outcome outcome = download.run(job.transfer, state.closing);
        // Released when the main thread is done with the completion (or drops it).
        outcome.handled = std::shared_ptr<void>(shared.get(), [shared](void*) {
            {
                // The deleter holds its own reference to the State, so this mutex exists even when
                // the backend is gone.
                std::lock_guard<std::mutex> released(shared->mutex);
                --shared->unhandled;
            }
            shared->wake.notify_one();
        });
        if (!state.closing) {
            job.done(std::move(outcome));
        }
        // When closing, the outcome was not handed on and still holds `handled`, whose deleter
        // locks the mutex. Dropping it after lock.lock() would deadlock.
        outcome = {};
        lock.lock();
    }
    --state.running;
    state.ended.push_back(std::this_thread::get_id());
}

} // namespace engine
