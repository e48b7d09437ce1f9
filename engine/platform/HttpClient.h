#pragma once

#include "engine/base/Ref.h"
#include "engine/platform/HttpBackend.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"
#include "engine/platform/HttpTransfer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// HTTPS downloads through the host's backend (HttpBackend), each completion delivered on
// the main thread through MainQueue. Only https:// addresses (redirects included) with a
// verified certificate are fetched; a body over the size cap and a download past its
// time-outs fail. Settings apply to requests sent after they change. With no backend
// every request fails. Used from the main thread only.
class HttpClient {
public:
    static HttpClient& instance();

    HttpClient() = default;
    explicit HttpClient(std::unique_ptr<HttpBackend> backend) : backend_(std::move(backend)) {}
    // Abandons the running downloads (the backend waits for its threads); no completion
    // follows.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Replaces the backend; requests the old one still held end as failures.
    void setBackend(std::unique_ptr<HttpBackend> backend);
    bool hasBackend() const { return backend_ != nullptr; }

    // Starts the download; the request's callback runs later on the main thread.
    void send(HttpRequest* request);
    // While held, what is sent waits, in order, and starts when the hold is released: a
    // window holds its downloads until its first frame is shown, so that frame does not wait
    // for the download library to load. Releasing what is not held does nothing.
    void hold() { held_ = true; }
    void release();
    // Requests sent whose completion has not run yet.
    std::size_t pendingCount() const { return jobs_.size(); }

    void setCaFile(std::string path) { limits_.caFile = std::move(path); }
    const std::string& caFile() const { return limits_.caFile; }
    // Largest body accepted, in bytes (default 1 MiB).
    void setMaxBodyBytes(std::size_t bytes) { limits_.maxBodyBytes = bytes; }
    std::size_t maxBodyBytes() const { return limits_.maxBodyBytes; }
    // Time allowed to connect (default 10 s) and for the whole download (default 30 s).
    void setConnectTimeout(std::chrono::milliseconds timeout) { limits_.connectTimeout = timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { limits_.timeout = timeout; }

private:
    // A completion bound for this client, safe to call from any thread.
    HttpBackend::Done deliverTo(std::uint64_t id);
    // On the main thread: hands the response to the request's callback, then forgets the job.
    void finish(std::uint64_t id, HttpTransfer::Outcome outcome);
    // Posts a failure for every request still waiting.
    void failPending(const std::string& reason);
    // Hands the transfer to the backend, or fails it when there is none.
    void start(HttpTransfer transfer, HttpBackend::Done done);

    std::unique_ptr<HttpBackend> backend_;
    HttpTransfer::Limits limits_;
    std::map<std::uint64_t, RefPtr<HttpRequest>> jobs_;
    std::uint64_t nextId_ = 1;
    bool held_ = false;
    std::vector<std::pair<HttpTransfer, HttpBackend::Done>> waiting_;
    // Completions queued on the main thread reach the client only while this lives.
    std::shared_ptr<HttpClient*> self_ = std::make_shared<HttpClient*>(this);
};

} // namespace engine
