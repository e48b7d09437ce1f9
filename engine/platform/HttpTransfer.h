#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// One HTTPS GET done with libcurl on the calling thread. Holds plain copies of everything
// it needs, so a worker thread can run it while the main thread carries on.
class HttpTransfer {
public:
    struct Outcome {
        long code = 0;
        bool succeeded = false;
        std::vector<char> body;
        std::string error;
    };

    HttpTransfer(std::string url, std::string caFile, std::size_t maxBodyBytes,
                 std::chrono::milliseconds connectTimeout, std::chrono::milliseconds timeout);

    // Downloads the body; gives up as soon as `cancel` becomes true.
    Outcome run(const std::atomic<bool>& cancel) const;

private:
    std::string url_;
    std::string caFile_;
    std::size_t maxBodyBytes_;
    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds timeout_;
};

} // namespace engine
