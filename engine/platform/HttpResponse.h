#pragma once

#include "engine/base/Ref.h"
#include "engine/platform/HttpRequest.h"

#include <string>
#include <vector>

namespace engine {

// How a download ended; holds a reference to its request.
class HttpResponse : public Ref {
public:
    HttpResponse(HttpRequest* request, long code, bool succeeded, std::vector<char> body,
                 std::string error)
        : request_(request), code_(code), succeeded_(succeeded), body_(std::move(body)),
          error_(std::move(error)) {}

    HttpRequest* request() const { return request_.get(); }
    // HTTP status code; 0 when no answer came.
    long responseCode() const { return code_; }
    // True when a 2xx answer arrived whole within the size cap and the time-outs.
    bool isSucceed() const { return succeeded_; }
    // The body bytes received (empty when the body was over the cap).
    const std::vector<char>& responseData() const { return body_; }
    // What went wrong ("" on success).
    const std::string& errorBuffer() const { return error_; }

protected:
    ~HttpResponse() override = default;

private:
    RefPtr<HttpRequest> request_;
    long code_;
    bool succeeded_;
    std::vector<char> body_;
    std::string error_;
};

} // namespace engine
