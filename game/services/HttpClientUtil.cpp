/*
 * Runs the configuration download as a chain of completions: a saved conf.json can start ad.json,
 * and a saved ad.json fills the icon queue. GetHttpFile checks the name and reserves budget before
 * it sends; the request's callback settles that budget, has the body checked and saved, then
 * starts queued icons with the room gained. The budget, the queue and the run number are shared
 * between downloads, and a request of conf.json renews them, so it comes first.
 */
#include "game/services/HttpClientUtil.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WriteFileAtomically.h"
#include "game/BuildSettings.h"
#include "game/app/StoredKeys.h"
#include "game/services/DownloadName.h"
#include "game/services/IconFile.h"
#include "game/services/ReadFileUtil.h"

#include <algorithm>

namespace {

// Percent-encodes everything but the unreserved characters of an address.
std::string escapeForUrl(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes over 127: the UTF-8 bytes C3 A9 of
    // one accented letter become %C3%A9, and a space becomes %20.
    for (unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

} // namespace

HttpClientUtil* HttpClientUtil::m_pHttpClientUtil = nullptr;

HttpClientUtil::HttpClientUtil() : m_sBaseUrl(BuildSettings::kConfigBaseUrl) {}

HttpClientUtil* HttpClientUtil::getInstance() {
    if (!m_pHttpClientUtil) {
        m_pHttpClientUtil = new HttpClientUtil();
    }
    return m_pHttpClientUtil;
}

void HttpClientUtil::setBaseUrl(const std::string& url) {
    m_sBaseUrl = url;
    // GetHttpFile puts "A/" straight after the address, so it must end in a slash; an empty one
    // stays empty, which GetHttpFile takes as no address.
    if (!m_sBaseUrl.empty() && m_sBaseUrl.back() != '/') {
        m_sBaseUrl += '/';
    }
}

void HttpClientUtil::GetHttpFile(const std::string& fileName) {
    const std::string refused = DownloadName::refusal(fileName);
    if (!refused.empty()) {
        engine::log("%s is %s: not fetched", engine::jsonString(fileName).c_str(), refused.c_str());
        return;
    }
    // The new run number makes callbacks still to come from an earlier run fail their comparison,
    // so they cannot settle against the budget renewed here.
    if (fileName == "conf.json") {
        m_budget.restart();
        m_icons.clear();
        ++m_iRun;
    }
    engine::HttpClient& client = engine::HttpClient::instance();
    const std::size_t most = client.maxBodyBytes();
    // The body's size is unknown until it arrives, so the largest one the client accepts is
    // reserved; the callback settles it at the real size.
    if (!m_budget.reserve(most)) {
        engine::log("%s: this run's %zu download bytes are spent: not fetched", fileName.c_str(),
                    DownloadBudget::kBytesPerRun);
        return;
    }
    if (m_sBaseUrl.empty()) {
        // Only conf.json starts a chain, once per run: this is the run's one line.
        engine::log("no configuration address: %s is not downloaded", fileName.c_str());
        return;
    }
    auto* request = new engine::HttpRequest();
    request->setUrl(m_sBaseUrl + "A/" + escapeForUrl(fileName));
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setResponseCallback(
        [this, most, run = m_iRun](engine::HttpClient* client, engine::HttpResponse* response) {
            // Settling comes before the file is handled, since handling conf.json or ad.json can
            // start further downloads that need the freed room.
            if (run == m_iRun) {
                // A failed download counts as the most it may have brought in.
                const bool got = response && response->isSucceed();
                m_budget.settle(most, got ? response->responseData().size() : most);
            }
            onHttpRequestFileCompleted(client, response);
            if (run == m_iRun) {
                fetchQueuedIcons();
            }
        });
    // The tag keeps the unescaped name, because the completion uses it as the saved file's name.
    request->setTag(fileName);
    client.send(request);
    request->release();
}

void HttpClientUtil::onHttpRequestFileCompleted(engine::HttpClient* client,
                                                engine::HttpResponse* response) {
    (void)client;
    if (!response) {
        return;
    }
    engine::log("response code: %ld", response->responseCode());
    if (!response->isSucceed()) {
        engine::log("response failed");
        engine::log("error buffer: %s", response->errorBuffer().c_str());
        return;
    }
    engine::log("Http Test, dump data: ");
    engine::HttpRequest* request = response->request();
    if (request->referenceCount() != 2) {
        engine::log("request ref count not 2, is %d", static_cast<int>(request->referenceCount()));
    }
    const std::string fileName = request->tag();
    if (!fileName.empty()) {
        engine::log("%s completed", fileName.c_str());
    }
    // Only names GetHttpFile accepted come back here; the check keeps the path in the
    // writable directory whoever made the request.
    const std::string refused = DownloadName::refusal(fileName);
    if (!refused.empty()) {
        engine::log("%s is %s: not saved", engine::jsonString(fileName).c_str(), refused.c_str());
        return;
    }
    const std::string path = engine::FileUtils::instance().getWritablePath() + fileName;
    engine::log("path: %s", path.c_str());
    const std::vector<char>& body = response->responseData();
    std::string why;
    // Every name but the two configuration files counts as an icon, so its content must pass
    // before it is written.
    if (fileName != "conf.json" && fileName != "ad.json" &&
        !IconFile::isIcon(std::string_view(body.data(), body.size()), why)) {
        engine::log("icon %s is not a PNG or JPEG of at most %d x %d pixels (%s): not saved",
                    fileName.c_str(), IconFile::kMaxSide, IconFile::kMaxSide, why.c_str());
        return;
    }
    // A failed or partial write leaves the earlier copy as it was.
    if (!engine::writeFileAtomically(path, body.data(), body.size(), why, true)) {
        engine::log("cannot save %s: the earlier copy is kept", path.c_str());
        return;
    }
    // Reached only after the write succeeded, because queueIcons reads ad.json back from the disk
    // and not from this body.
    onFileSaved(fileName, std::string(body.begin(), body.end()));
}

void HttpClientUtil::onFileSaved(const std::string& fileName, const std::string& body) {
    if (fileName == "conf.json") {
        engine::log("bufffff: %s", body.c_str());
        // A last element of [1, 0, 3, 50] gives admob 1, start 0, ad version 3 and show rate 50,
        // and so asks for ad.json. Text that cannot be read gives the defaults, which are stored
        // too, and their ad version 0 ends the chain.
        const HttpConfStruct conf = ReadFileUtil::getHttpConfDataFromStr(body);
        engine::KeyValueStore& store = engine::KeyValueStore::instance();
        store.setIntegerForKey(kKeyAdmob, conf.iAdmob);
        store.setIntegerForKey(kKeyStart, conf.iStart);
        store.setIntegerForKey(kKeyShowRate, conf.iShowRate);
        store.setIntegerForKey(kKeyAdVersion, conf.iAdVersion);
        if (conf.iAdVersion != 0) {
            GetHttpFile("ad.json");
        }
    } else if (fileName == "ad.json") {
        engine::log("bufffff: %s", body.c_str());
        queueIcons();
    }
}

void HttpClientUtil::queueIcons() {
    const std::string folder = engine::FileUtils::instance().getWritablePath();
    m_icons.clear();
    // Counts the missing icons at the queue's front, and so is the place for the next one. With a
    // saved and b and c missing, the list a, b, a, c queues as b, c, a: saved icons are fetched
    // again, but last.
    std::size_t missing = 0;
    for (const HttpAdStruct& ad : ReadFileUtil::readAdConfData()) {
        const std::string refused = DownloadName::iconRefusal(ad.sIcon);
        if (!refused.empty()) {
            engine::log("ad.json: icon %s is %s: not fetched", engine::jsonString(ad.sIcon).c_str(),
                        refused.c_str());
        } else if (std::find(m_icons.begin(), m_icons.end(), ad.sIcon) != m_icons.end()) {
            continue; // one download serves every app that shares the icon
        } else if (engine::FileUtils::isFileAtPath(folder + ad.sIcon)) {
            m_icons.push_back(ad.sIcon);
        } else {
            // What an earlier run could not fetch comes first, so a later run heals it.
            m_icons.insert(m_icons.begin() + static_cast<std::ptrdiff_t>(missing++), ad.sIcon);
        }
    }
    fetchQueuedIcons();
}

void HttpClientUtil::fetchQueuedIcons() {
    const std::size_t most = engine::HttpClient::instance().maxBodyBytes();
    // The test uses the same amount that GetHttpFile reserves. The name leaves the queue before
    // the request, so each pass shortens the queue and an icon that fails is not put back.
    while (!m_icons.empty() && m_budget.fits(most)) {
        const std::string name = m_icons.front();
        m_icons.pop_front();
        GetHttpFile(name);
    }
    // While a download is still running the queue is kept, as its callback settles and calls this
    // again.
    if (!m_icons.empty() && m_budget.idle()) {
        engine::log("this run's %zu download bytes are spent: icons left for a later run: %zu",
                    DownloadBudget::kBytesPerRun, m_icons.size());
        m_icons.clear();
    }
}
