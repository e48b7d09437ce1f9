#include "engine/platform/curl/CurlDownload.h"

namespace engine {
namespace {

// The cap is enforced here: CURLOPT_MAXFILESIZE does not stop a chunked body.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    const std::size_t bytes = size * count;
    return static_cast<HttpTransfer*>(user)->receive(data, bytes) ? bytes : 0;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

} // namespace

CurlDownload::CurlDownload(const CurlApi& api) : api_(api), curl_(api.easyInit()) {}

CurlDownload::~CurlDownload() {
    if (curl_) {
        api_.easyCleanup(curl_);
    }
}

HttpTransfer::Outcome CurlDownload::run(HttpTransfer& transfer, const std::atomic<bool>& cancel) {
    if (!curl_) {
        return transfer.finish(0, "cannot start a download");
    }
    // Options from the last transfer go; its connections stay for the next.
    api_.easyReset(curl_);
    const HttpTransfer::Limits& limits = transfer.limits();
    char errorText[CURL_ERROR_SIZE] = {};
    api_.easySetopt(curl_, CURLOPT_URL, transfer.url().c_str());
    api_.easySetopt(curl_, CURLOPT_PROTOCOLS_STR, "https");
    api_.easySetopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    api_.easySetopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
    api_.easySetopt(curl_, CURLOPT_MAXREDIRS, 5L);
    api_.easySetopt(curl_, CURLOPT_NOSIGNAL, 1L);
    api_.easySetopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    api_.easySetopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.caFile.empty()) {
        // Replaces the default bundle file only: the system's CA folder stays trusted.
        api_.easySetopt(curl_, CURLOPT_CAINFO, limits.caFile.c_str());
    }
    api_.easySetopt(curl_, CURLOPT_CONNECTTIMEOUT_MS,
                    static_cast<long>(limits.connectTimeout.count()));
    api_.easySetopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
    // Refuses early when the announced length is already too big.
    api_.easySetopt(curl_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    api_.easySetopt(curl_, CURLOPT_WRITEFUNCTION, onBody);
    api_.easySetopt(curl_, CURLOPT_WRITEDATA, &transfer);
    api_.easySetopt(curl_, CURLOPT_NOPROGRESS, 0L);
    api_.easySetopt(curl_, CURLOPT_XFERINFOFUNCTION, onProgress);
    api_.easySetopt(curl_, CURLOPT_XFERINFODATA, &cancel);
    api_.easySetopt(curl_, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = api_.easyPerform(curl_);
    long code = 0;
    api_.easyGetinfo(curl_, CURLINFO_RESPONSE_CODE, &code);
    // The buffer dies with this call.
    api_.easySetopt(curl_, CURLOPT_ERRORBUFFER, nullptr);
    if (result == CURLE_FILESIZE_EXCEEDED) {
        transfer.refuseOverCap();
    }
    std::string failure;
    if (result != CURLE_OK) {
        failure = errorText[0] ? errorText : api_.easyStrerror(result);
    }
    return transfer.finish(code, failure);
}

} // namespace engine
