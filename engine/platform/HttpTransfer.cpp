/*
 * Checks the address scheme, gathers the body under a size cap and turns the end of a download
 * into one outcome.
 */
#include "engine/platform/HttpTransfer.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool HttpTransfer::isHttps(const std::string& url) {
    // Schemes are case-insensitive.
    static const std::string kScheme = "https://";
    return url.size() > kScheme.size() &&
           std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char want, char got) {
               return want == std::tolower(static_cast<unsigned char>(got));
           });
}

bool HttpTransfer::receive(const char* data, std::size_t bytes) {
    // body_ never exceeds the cap, so the subtraction cannot wrap, whereas adding the sizes could.
    // With a cap of 10 and 8 held, 2 more fit and 3 do not.
    if (overCap_ || bytes > limits_.maxBodyBytes - body_.size()) {
        overCap_ = true;
        return false;
    }
    body_.insert(body_.end(), data, data + bytes);
    return true;
}

HttpTransfer::Outcome HttpTransfer::finish(long code, const std::string& failure) {
    Outcome outcome;
    outcome.code = code;
    // Tested first, so the cap is reported even when the backend gives its own failure for the
    // stopped read.
    if (overCap_) {
        // Never half a body: the caller would take it for the whole file.
        outcome.error =
            "response body larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
    } else if (!failure.empty()) {
        outcome.error = failure;
        outcome.body = std::move(body_);
    } else if (code < 200 || code > 299) {
        outcome.error = "HTTP status " + std::to_string(code);
        outcome.body = std::move(body_);
    } else {
        outcome.succeeded = true;
        outcome.body = std::move(body_);
    }
    body_.clear();
    return outcome;
}

} // namespace engine
