#pragma once

#include "engine/platform/HttpTransfer.h"

#include <functional>

namespace engine {

// How a host downloads for HttpClient (libcurl on the desktop and the phone). The client
// has already refused what its rules refuse before the network (anything but https://).
class HttpBackend {
public:
    // Called once per transfer, on any thread, with how it ended.
    using Done = std::function<void(HttpTransfer::Outcome)>;

    virtual ~HttpBackend() = default;

    // Starts the transfer (or queues it); returns at once.
    virtual void start(HttpTransfer transfer, Done done) = 0;
    // A backend being destroyed abandons what it still runs or holds: no Done follows the
    // destructor's return.
};

} // namespace engine
