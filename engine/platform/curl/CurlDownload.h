#pragma once

#include "engine/platform/HttpTransfer.h"

#include <atomic>

typedef void CURL;

namespace engine {

// One libcurl handle that runs transfers one after the other on its thread; kept between
// them so that downloads from the same server reuse the connection.
class CurlDownload {
public:
    CurlDownload();
    ~CurlDownload();
    CurlDownload(const CurlDownload&) = delete;
    CurlDownload& operator=(const CurlDownload&) = delete;

    // Downloads on the calling thread; gives up as soon as `cancel` becomes true.
    HttpTransfer::Outcome run(HttpTransfer& transfer, const std::atomic<bool>& cancel);

private:
    CURL* curl_;
};

} // namespace engine
