/*
 * Runs one blocking download through a libcurl easy handle and folds every ending into one
 * Outcome. run() sets up the handle, and curl_easy_perform then calls back into onBody for each
 * piece of the body and into onProgress to learn whether to give up. The two callbacks reach
 * run()'s state through raw pointers to its local Sink and to the caller's cancel flag, so both
 * must live until the transfer returns. Afterwards the result is sorted in a fixed order: over the
 * cap, libcurl error, non-2xx status, success.
 */
#include "engine/platform/HttpTransfer.h"

#include <curl/curl.h>

namespace engine {
namespace {

// Carries the body and its cap into onBody. The overCap flag is needed because libcurl reports a
// refused write only as a general write error.
struct Sink {
    std::vector<char>* body;
    std::size_t maxBodyBytes;
    bool overCap = false;
};

// The cap is enforced here: CURLOPT_MAXFILESIZE does not stop a chunked body.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::size_t bytes = size * count;
    // A body of exactly the cap passes: with a cap of 10 and 8 bytes held, 2 more fit but 3 are
    // refused. Returning 0 for a non-empty piece makes libcurl abort the transfer.
    if (sink->body->size() + bytes > sink->maxBodyBytes) {
        sink->overCap = true;
        return 0;
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

// A nonzero return aborts the transfer, which run() then reports like other libcurl errors.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

} // namespace

HttpTransfer::HttpTransfer(std::string url, std::string caFile, std::size_t maxBodyBytes,
                           std::chrono::milliseconds connectTimeout,
                           std::chrono::milliseconds timeout)
    : url_(std::move(url)), caFile_(std::move(caFile)), maxBodyBytes_(maxBodyBytes),
      connectTimeout_(connectTimeout), timeout_(timeout) {}

HttpTransfer::Outcome HttpTransfer::run(const std::atomic<bool>& cancel) const {
    Outcome outcome;
    CURL* curl = curl_easy_init();
    if (!curl) {
        outcome.error = "cannot start a download";
        return outcome;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Sink sink{&outcome.body, maxBodyBytes_};
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for its time-outs, which is not thread-safe when transfers
    // run on worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) {
        // Replaces the default bundle file only: the system's CA folder stays trusted.
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
    // Refuses early when the announced length is already too big.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Progress calls are off by default; without this line onProgress would never run and cancel
    // would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    CURLcode result = curl_easy_perform(curl);
    // Must be read before the cleanup frees the handle. It is read after failures too, and stays 0
    // when no answer came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.code);
    curl_easy_cleanup(curl);

    // Tested before the general error branch, since going over the cap also makes result an error.
    // The partial body is dropped here, whereas the branches below keep what was received, such as
    // the page sent with a 404.
    if (sink.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        outcome.body.clear();
        outcome.error = "response body larger than " + std::to_string(maxBodyBytes_) + " bytes";
    } else if (result != CURLE_OK) {
        outcome.error = errorText[0] ? errorText : curl_easy_strerror(result);
    } else if (outcome.code < 200 || outcome.code > 299) {
        outcome.error = "HTTP status " + std::to_string(outcome.code);
    } else {
        outcome.succeeded = true;
    }
    return outcome;
}

} // namespace engine
