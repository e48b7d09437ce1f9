/*
 * Fills a table of libcurl function pointers in one of two ways, chosen at build time. With
 * BERRY_CURL_LIBRARY defined, each function is looked up by name in a library opened at run time,
 * which can fail; otherwise the addresses of the linked functions are taken.
 */
#include "engine/platform/curl/CurlApi.h"

#include "engine/platform/SharedLibrary.h"

namespace engine {

#ifdef BERRY_CURL_LIBRARY

const char* const CurlApi::kLibrary = BERRY_CURL_LIBRARY;

std::optional<CurlApi> CurlApi::load(const std::string& library, std::string& why) {
    CurlApi api;
    const std::optional<SharedLibrary> curl = SharedLibrary::open(library, why);
    // The chain stops at the first lookup that fails, so no later one runs before the message
    // below is built from `why`. A partly filled table is never returned.
    if (!curl || !curl->find(api.globalInit, "curl_global_init", why) ||
        !curl->find(api.globalCleanup, "curl_global_cleanup", why) ||
        !curl->find(api.easyInit, "curl_easy_init", why) ||
        !curl->find(api.easyCleanup, "curl_easy_cleanup", why) ||
        !curl->find(api.easyReset, "curl_easy_reset", why) ||
        !curl->find(api.easySetopt, "curl_easy_setopt", why) ||
        !curl->find(api.easyPerform, "curl_easy_perform", why) ||
        !curl->find(api.easyGetinfo, "curl_easy_getinfo", why) ||
        !curl->find(api.easyStrerror, "curl_easy_strerror", why)) {
        why = "cannot load the download library " + library + ": " + why;
        return std::nullopt;
    }
    return api;
}

#else

const char* const CurlApi::kLibrary = "";

// Cannot fail: both parameters are ignored, and the result always holds a table.
std::optional<CurlApi> CurlApi::load(const std::string&, std::string&) {
    CurlApi api;
    api.globalInit = &curl_global_init;
    api.globalCleanup = &curl_global_cleanup;
    api.easyInit = &curl_easy_init;
    api.easyCleanup = &curl_easy_cleanup;
    api.easyReset = &curl_easy_reset;
    api.easySetopt = &curl_easy_setopt;
    api.easyPerform = &curl_easy_perform;
    api.easyGetinfo = &curl_easy_getinfo;
    api.easyStrerror = &curl_easy_strerror;
    return api;
}

#endif

} // namespace engine
