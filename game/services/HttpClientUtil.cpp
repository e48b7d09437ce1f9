#include "game/services/HttpClientUtil.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WriteFileAtomically.h"
#include "game/BuildSettings.h"
#include "game/app/StoredKeys.h"
#include "game/services/IconFile.h"
#include "game/services/ReadFileUtil.h"

#include <cstring>

namespace {

constexpr std::size_t kMaxNameLength = 64;

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr(" ._+()-", c) != nullptr);
}

bool endsWithNoCase(const std::string& text, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    if (text.size() < length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[text.size() - length + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

// Percent-encodes everything but the unreserved characters of an address.
std::string escapeForUrl(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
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
    if (!m_sBaseUrl.empty() && m_sBaseUrl.back() != '/') {
        m_sBaseUrl += '/';
    }
}

bool HttpClientUtil::isPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.' ||
        name.find("..") != std::string::npos) {
        return false;
    }
    for (char c : name) {
        if (!isNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool HttpClientUtil::isIconFileName(const std::string& name) {
    return isPlainFileName(name) && (endsWithNoCase(name, ".png") || endsWithNoCase(name, ".jpg") ||
                                     endsWithNoCase(name, ".jpeg"));
}

void HttpClientUtil::GetHttpFile(const std::string& fileName) {
    if (!isPlainFileName(fileName)) {
        engine::log("not a plain file name, not fetched: \"%s\"", fileName.c_str());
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
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestFileCompleted(client, response);
        });
    request->setTag(fileName);
    engine::HttpClient::instance().send(request);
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
    if (!isPlainFileName(fileName)) {
        engine::log("not a plain file name, not saved: \"%s\"", fileName.c_str());
        return;
    }
    const std::string path = engine::FileUtils::instance().getWritablePath() + fileName;
    engine::log("path: %s", path.c_str());
    const std::vector<char>& body = response->responseData();
    std::string why;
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
    onFileSaved(fileName, std::string(body.begin(), body.end()));
}

void HttpClientUtil::onFileSaved(const std::string& fileName, const std::string& body) {
    if (fileName == "conf.json") {
        engine::log("bufffff: %s", body.c_str());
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
        for (const HttpAdStruct& ad : ReadFileUtil::readAdConfData()) {
            if (isIconFileName(ad.sIcon)) {
                GetHttpFile(ad.sIcon);
            } else {
                engine::log("ad.json: icon \"%s\" is not a plain image file name: skipped",
                            ad.sIcon.c_str());
            }
        }
    }
}
