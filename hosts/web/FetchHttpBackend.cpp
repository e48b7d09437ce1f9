#include "hosts/web/FetchHttpBackend.h"

#include <emscripten/em_js.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

// emscripten's fetch has no way to stop a download: closing one still running leaves the
// browser fetching. Its request is reached by the fetch's id, as emscripten keeps them.
EM_JS(void, berry_fetch_abort, (unsigned id), {
    var request = Fetch.xhrs[id - 1];
    if (request) {
        request.abort();
    }
});

namespace web {

struct FetchHttpBackend::Pending {
    engine::HttpTransfer transfer;
    Done done;
    bool overCap = false;
};

namespace {

// The fetches running, so that those a destroyed backend leaves behind end unheard.
std::set<void*>& live() {
    static std::set<void*> pending;
    return pending;
}

} // namespace

FetchHttpBackend::FetchHttpBackend() = default;

FetchHttpBackend::~FetchHttpBackend() {
    for (void* pending : live()) {
        static_cast<Pending*>(pending)->done = nullptr;
    }
}

void FetchHttpBackend::start(engine::HttpTransfer transfer, Done done) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(transfer.limits().timeout.count());
    attr.onsuccess = finished;
    attr.onerror = finished;
    attr.onprogress = progressed;
    const std::string url = transfer.url();
    auto* pending = new Pending{std::move(transfer), std::move(done)};
    live().insert(pending);
    attr.userData = pending;
    emscripten_fetch(&attr, url.c_str());
}

// A body announced or arriving over the cap is refused as soon as it shows, and its
// download stopped: an endless one would otherwise grow in the page until the time-out.
void FetchHttpBackend::progressed(emscripten_fetch_t* fetch) {
    auto* pending = static_cast<Pending*>(fetch->userData);
    const std::uint64_t seen =
        std::max<std::uint64_t>(fetch->totalBytes, fetch->dataOffset + fetch->numBytes);
    if (seen <= pending->transfer.limits().maxBodyBytes) {
        return;
    }
    pending->overCap = true;
    berry_fetch_abort(fetch->id);
    // Ended here: the close in finished must not report it again as aborted.
    fetch->__attributes.onerror = nullptr;
    finished(fetch);
}

void FetchHttpBackend::finished(emscripten_fetch_t* fetch) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(fetch->userData));
    live().erase(pending.get());
    std::string failure;
    long code = fetch->status;
    if (pending->overCap) {
        pending->transfer.refuseOverCap();
    } else if (fetch->status == 0) {
        // The browser tells a page no more than this.
        failure = "no answer (network, certificate, time-out or a server that does not allow "
                  "this page)";
    } else {
        (void)pending->transfer.receive(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    if (pending->done) {
        pending->done(pending->transfer.finish(code, failure));
    }
}

} // namespace web
