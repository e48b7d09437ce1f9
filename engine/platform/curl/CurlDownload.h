#pragma once

#include "engine/platform/HttpTransfer.h"
#include "engine/platform/curl/CurlApi.h"

#include <atomic>

namespace engine {

// One libcurl handle that runs transfers one after the other on its thread; kept between
// them so that downloads from the same server reuse the connection.
class CurlDownload {
public:
    explicit CurlDownload(const CurlApi& api);
    ~CurlDownload();
    CurlDownload(const CurlDownload&) = delete;
    CurlDownload& operator=(const CurlDownload&) = delete;

    // Downloads on the calling thread; gives up as soon as `cancel` becomes true.
    HttpTransfer::Outcome run(HttpTransfer& transfer, const std::atomic<bool>& cancel);

private:
    const CurlApi& api_;
    CURL* curl_;
};

} // namespace engine
