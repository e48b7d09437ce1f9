#include "engine/platform/HttpClient.h"

#include "engine/base/MainQueue.h"

#include <curl/curl.h>

#include <system_error>

namespace engine {

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient()
    : closing_(std::make_shared<std::atomic<bool>>(false)),
      self_(std::make_shared<HttpClient*>(this)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Built before a client exists, the queue is destroyed after it at exit, so a worker
    // finishing while the process ends still has a queue to post to.
    MainQueue::instance();
}

HttpClient::~HttpClient() {
    closing_->store(true);
    for (auto& entry : jobs_) {
        if (entry.second.worker.joinable()) {
            entry.second.worker.join();
        }
    }
    jobs_.clear();
    curl_global_cleanup();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        return;
    }
    std::uint64_t id = nextId_++;
    Job& job = jobs_[id];
    job.request = request;
    HttpTransfer transfer(request->url(), caFile_, maxBodyBytes_, connectTimeout_, timeout_);
    std::weak_ptr<HttpClient*> self = self_;
    auto deliver = [self, id](HttpTransfer::Outcome outcome) {
        MainQueue::instance().post([self, id, outcome = std::move(outcome)]() mutable {
            // The client may be gone by the time the main thread gets here.
            if (auto client = self.lock()) {
                (*client)->finish(id, std::move(outcome));
            }
        });
    };
    try {
        job.worker = std::thread([transfer = std::move(transfer), cancel = closing_, deliver] {
            HttpTransfer::Outcome outcome = transfer.run(*cancel);
            if (!cancel->load()) {
                deliver(std::move(outcome));
            }
        });
    } catch (const std::system_error& error) {
        HttpTransfer::Outcome outcome;
        outcome.error = std::string("cannot start a download thread: ") + error.what();
        deliver(std::move(outcome));
    }
}

void HttpClient::finish(std::uint64_t id, HttpTransfer::Outcome outcome) {
    auto found = jobs_.find(id);
    if (found == jobs_.end()) {
        return;
    }
    // The worker posted this as its last act, so the join returns at once.
    if (found->second.worker.joinable()) {
        found->second.worker.join();
    }
    HttpRequest* request = found->second.request.get();
    auto* response = new HttpResponse(request, outcome.code, outcome.succeeded,
                                      std::move(outcome.body), std::move(outcome.error));
    if (request->responseCallback()) {
        request->responseCallback()(this, response);
    }
    response->release();
    // Looked up again: the callback may have sent new requests.
    jobs_.erase(id);
}

} // namespace engine
