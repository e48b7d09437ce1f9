#pragma once

#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

// Downloads the remote configuration into the writable directory: "conf.json" (four settings
// stored in the key-value store), then "ad.json" when its ad version is not 0, then every
// icon that "ad.json" names. Every file comes from <base address>A/<file name>; the file
// name is the request's tag and names the saved copy. One instance per process.
class HttpClientUtil {
public:
    // The one instance, created on the first call and never destroyed.
    static HttpClientUtil* getInstance();

    // Starts the download of one file and returns at once. A name that is not a plain file
    // name (isPlainFileName) is logged and not fetched.
    void GetHttpFile(const std::string& fileName);
    // Completion of every download, on the main thread.
    void onHttpRequestFileCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    // The configuration folder (an https:// address; a missing final "/" is added); "" for
    // none, and then nothing is requested. Default: the build's BuildSettings::kConfigBaseUrl.
    void setBaseUrl(const std::string& url);
    const std::string& baseUrl() const { return m_sBaseUrl; }

    // A name that can only mean a file of the writable directory itself: 1 to 64 characters
    // of letters, digits, space and ._+()-, not starting with "." and holding no "..".
    static bool isPlainFileName(const std::string& name);
    // A plain file name with an image extension (.png, .jpg, .jpeg), so a promoted app's
    // icon can never replace the game's own files (prefs.json, ad.json, ...).
    static bool isIconFileName(const std::string& name);

private:
    HttpClientUtil();
    // Handles a saved "conf.json" or "ad.json"; icons need nothing more.
    void onFileSaved(const std::string& fileName, const std::string& body);

    static HttpClientUtil* m_pHttpClientUtil;
    std::string m_sBaseUrl;
};
