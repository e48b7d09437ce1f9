#pragma once

#include "engine/platform/HttpBackend.h"

struct emscripten_fetch_t;

namespace web {

// Downloads through the browser's fetch (emscripten's), in place of libcurl and its worker
// threads: a page with threads needs cross-origin isolation from its server. The engine's
// HttpTransfer keeps the desktop's rules (https:// only, the body cap, what counts as
// success); the browser checks certificates and follows redirects, and on an https page
// refuses any to plain http. It has one time-out for the whole download and none for the
// connection alone. A server of another origin than the page's must allow it (CORS).
// Completions come from the browser's event loop, between frames.
class FetchHttpBackend : public engine::HttpBackend {
public:
    FetchHttpBackend();
    // The fetches still running are left to end unheard.
    ~FetchHttpBackend() override;

    void start(engine::HttpTransfer transfer, Done done) override;

private:
    struct Pending;
    static void finished(emscripten_fetch_t* fetch);
    static void progressed(emscripten_fetch_t* fetch);
};

} // namespace web
