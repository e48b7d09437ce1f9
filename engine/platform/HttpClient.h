#pragma once

#include "engine/base/Ref.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"
#include "engine/platform/HttpTransfer.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace engine {

// HTTPS downloads on libcurl: each request runs on a worker thread of its own and its
// completion is delivered on the main thread through MainQueue. Only https:// addresses
// (redirects included) with a verified certificate are fetched; a body over the size cap
// and a download past its time-outs fail. Settings apply to requests sent after they change.
// Used from the main thread only.
class HttpClient {
public:
    static HttpClient& instance();

    HttpClient();
    // Cancels the running downloads and waits for their workers; no completion follows.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the download at once; the request's callback runs later on the main thread.
    void send(HttpRequest* request);
    // Requests sent whose completion has not run yet.
    std::size_t pendingCount() const { return jobs_.size(); }

    // A CA bundle trusted in addition to the system's ("" for the system's alone).
    void setCaFile(std::string path) { caFile_ = std::move(path); }
    const std::string& caFile() const { return caFile_; }
    // Largest body accepted, in bytes (default 1 MiB).
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
    std::size_t maxBodyBytes() const { return maxBodyBytes_; }
    // Time allowed to connect (default 10 s) and for the whole download (default 30 s).
    void setConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

private:
    struct Job {
        RefPtr<HttpRequest> request;
        std::thread worker;
    };
    // On the main thread: hands the response to the request's callback, then forgets the job.
    void finish(std::uint64_t id, HttpTransfer::Outcome outcome);

    std::string caFile_;
    std::size_t maxBodyBytes_ = 1024 * 1024;
    std::chrono::milliseconds connectTimeout_{10000};
    std::chrono::milliseconds timeout_{30000};
    std::map<std::uint64_t, Job> jobs_;
    std::uint64_t nextId_ = 1;
    // Set when the client goes away; running transfers abort at their next progress check.
    std::shared_ptr<std::atomic<bool>> closing_;
    // Completions queued on the main thread reach the client only while this lives.
    std::shared_ptr<HttpClient*> self_;
};

} // namespace engine
