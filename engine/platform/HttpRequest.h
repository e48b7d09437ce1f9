#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>

namespace engine {

class HttpClient;
class HttpResponse;

// One download to hand to HttpClient::send: address, tag and what to call when it ends.
// Created with one reference owned by the creator; the client holds its own while the
// request runs.
class HttpRequest : public Ref {
public:
    // GET is the one method the game needs.
    enum class Type { Get };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type requestType() const { return type_; }
    // Free text the caller uses to tell its downloads apart.
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& tag() const { return tag_; }
    // Called on the main thread with the response once the download has ended.
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& responseCallback() const { return callback_; }

protected:
    ~HttpRequest() override = default;

private:
    std::string url_;
    Type type_ = Type::Get;
    std::string tag_;
    Callback callback_;
};

} // namespace engine
