#pragma once

#include "game/services/DownloadBudget.h"

#include <deque>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

// Downloads the remote configuration into the writable directory: "conf.json" (four settings
// stored in the key-value store), then "ad.json" when its ad version is not 0, then every
// icon that "ad.json" names. Every file comes from <base address>A/<file name>; the file
// name is the request's tag and names the saved copy. One instance per process.
//
// Each request of "conf.json" starts a run of the download with a byte budget
// (DownloadBudget). Icons wait in a queue, those not yet in the writable directory first,
// and start while the budget has room; those left when it runs out come at a later run.
class HttpClientUtil {
public:
    // The one instance, created on the first call and never destroyed.
    static HttpClientUtil* getInstance();

    // Starts the download of one file and returns at once. A name DownloadName refuses, or
    // a file the run's budget has no room for, is logged and not fetched.
    void GetHttpFile(const std::string& fileName);
    // Completion of every download, on the main thread.
    void onHttpRequestFileCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    // The configuration folder (an https:// address; a missing final "/" is added); "" for
    // none, and then nothing is requested. Default: the build's BuildSettings::kConfigBaseUrl.
    void setBaseUrl(const std::string& url);
    const std::string& baseUrl() const { return m_sBaseUrl; }

private:
    HttpClientUtil();
    // Handles a saved "conf.json" or "ad.json"; icons need nothing more.
    void onFileSaved(const std::string& fileName, const std::string& body);
    // Queues the icons of the saved "ad.json", the missing ones first.
    void queueIcons();
    // Starts queued icons while the budget has room; drops the rest once nothing is left
    // running to free any.
    void fetchQueuedIcons();

    static HttpClientUtil* m_pHttpClientUtil;
    std::string m_sBaseUrl;
    DownloadBudget m_budget;
    std::deque<std::string> m_icons;
    // Counts the runs, so a download of an earlier run does not settle with this one's budget.
    unsigned m_iRun = 0;
};
