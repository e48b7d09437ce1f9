#include "engine/platform/HttpClient.h"

#include "engine/base/MainQueue.h"

namespace engine {

HttpClient& HttpClient::instance() {
    // Built before the client, the queue is destroyed after it at exit, so a worker
    // finishing while the process ends still has a queue to post to.
    MainQueue::instance();
    static HttpClient client;
    return client;
}

HttpClient::~HttpClient() {
    // First, while the client is whole: the backend's threads may still be posting.
    backend_.reset();
}

void HttpClient::setBackend(std::unique_ptr<HttpBackend> backend) {
    backend_ = std::move(backend);
    waiting_.clear();
    failPending("the download was abandoned");
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        return;
    }
    const std::uint64_t id = nextId_++;
    jobs_[id] = request;
    HttpTransfer transfer(request->url(), limits_);
    HttpBackend::Done done = deliverTo(id);
    if (!HttpTransfer::isHttps(transfer.url())) {
        done(transfer.finish(0, "only https:// addresses are fetched: " + transfer.url()));
    } else if (held_) {
        waiting_.emplace_back(std::move(transfer), std::move(done));
    } else {
        start(std::move(transfer), std::move(done));
    }
}

void HttpClient::start(HttpTransfer transfer, HttpBackend::Done done) {
    if (backend_) {
        backend_->start(std::move(transfer), std::move(done));
    } else {
        done(transfer.finish(0, "no download backend"));
    }
}

void HttpClient::release() {
    held_ = false;
    std::vector<std::pair<HttpTransfer, HttpBackend::Done>> waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& [transfer, done] : waiting) {
        start(std::move(transfer), std::move(done));
    }
}

HttpBackend::Done HttpClient::deliverTo(std::uint64_t id) {
    std::weak_ptr<HttpClient*> self = self_;
    // Posted even when it comes at once: a callback never runs inside send().
    return [self, id](HttpTransfer::Outcome outcome) {
        MainQueue::instance().post([self, id, outcome = std::move(outcome)]() mutable {
            // The client may be gone by the time the main thread gets here.
            if (auto client = self.lock()) {
                (*client)->finish(id, std::move(outcome));
            }
        });
    };
}

void HttpClient::finish(std::uint64_t id, HttpTransfer::Outcome outcome) {
    auto found = jobs_.find(id);
    if (found == jobs_.end()) {
        return;
    }
    HttpRequest* request = found->second.get();
    auto* response = new HttpResponse(request, outcome.code, outcome.succeeded,
                                      std::move(outcome.body), std::move(outcome.error));
    // Forgotten after the callback, which may send new requests and sees this one pending.
    if (request->responseCallback()) {
        request->responseCallback()(this, response);
    }
    response->release();
    jobs_.erase(id);
}

void HttpClient::failPending(const std::string& reason) {
    for (const auto& job : jobs_) {
        HttpTransfer::Outcome outcome;
        outcome.error = reason;
        deliverTo(job.first)(std::move(outcome));
    }
}

} // namespace engine
