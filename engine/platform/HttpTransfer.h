#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One HTTPS GET as every download backend carries it out: the address and the client's
// rules as they were when it was sent, and the body as it arrives. The size cap and what
// counts as success are decided here, so each backend keeps the same rules; a backend
// that can refuse an over-long announced length or stop at a time-out does so early with
// these figures.
class HttpTransfer {
public:
    struct Limits {
        // A CA bundle trusted in addition to the system's ("" for the system's alone).
        std::string caFile;
        std::size_t maxBodyBytes = 1024 * 1024;
        std::chrono::milliseconds connectTimeout{10000};
        std::chrono::milliseconds timeout{30000};
    };
    struct Outcome {
        long code = 0;
        bool succeeded = false;
        std::vector<char> body;
        std::string error;
        // Kept until the completion has been handled on the main thread; a backend that
        // must not run ahead of it learns from the release.
        std::shared_ptr<void> handled;
    };

    HttpTransfer(std::string url, Limits limits)
        : url_(std::move(url)), limits_(std::move(limits)) {}

    // Only https:// addresses are fetched (redirects are the backend's to hold to it).
    static bool isHttps(const std::string& url);

    const std::string& url() const { return url_; }
    const Limits& limits() const { return limits_; }

    // Adds the next piece of the body; false once the body would pass the cap, after which
    // the backend stops reading.
    bool receive(const char* data, std::size_t bytes);
    // The backend learnt from the announced length that the body is over the cap.
    void refuseOverCap() { overCap_ = true; }
    // How the download ended: the status received (0 when none) and the backend's reason
    // when it failed ("" when the body arrived whole). Takes the body.
    Outcome finish(long code, const std::string& failure);

private:
    std::string url_;
    Limits limits_;
    std::vector<char> body_;
    bool overCap_ = false;
};

} // namespace engine
