#include "engine/platform/curl/CurlHttpBackend.h"

#include "engine/platform/curl/CurlDownload.h"

#include <curl/curl.h>

#include <algorithm>
#include <system_error>

namespace engine {

CurlHttpBackend::CurlHttpBackend(std::size_t workers)
    : maxWorkers_(std::max<std::size_t>(workers, 1)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlHttpBackend::~CurlHttpBackend() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
    curl_global_cleanup();
}

void CurlHttpBackend::start(HttpTransfer transfer, Done done) {
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.push_back(Job{std::move(transfer), std::move(done)});
    if (queue_.size() > idle_ && workers_.size() < maxWorkers_) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error& error) {
            // With a worker running the job only waits longer; with none it would wait for
            // ever.
            if (workers_.empty()) {
                Job job = std::move(queue_.back());
                queue_.pop_back();
                lock.unlock();
                job.done(job.transfer.finish(0, std::string("cannot start a download thread: ") +
                                                    error.what()));
                return;
            }
        }
    }
    lock.unlock();
    wake_.notify_one();
}

std::size_t CurlHttpBackend::workerCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return workers_.size();
}

void CurlHttpBackend::work() {
    CurlDownload download;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        --idle_;
        if (closing_) {
            return;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        HttpTransfer::Outcome outcome = download.run(job.transfer, closing_);
        if (!closing_) {
            job.done(std::move(outcome));
        }
        lock.lock();
    }
}

} // namespace engine
