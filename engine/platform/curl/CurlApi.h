#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

namespace engine {

// The libcurl functions the downloads call. On the desktop libcurl is loaded when the first
// download starts, so a window that downloads nothing never loads it, nor the TLS, name
// lookup and Kerberos libraries it pulls in, and its first frame does not wait for them.
// Where libcurl is linked in (the phone), the functions are simply its own.
struct CurlApi {
    // The file name the desktop loads; empty where libcurl is linked in.
    static const char* const kLibrary;

    // The functions of `library` (a file name as kLibrary), or nothing with the reason in
    // `why`.
    static std::optional<CurlApi> load(const std::string& library, std::string& why);

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_reset) easyReset = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
};

} // namespace engine
