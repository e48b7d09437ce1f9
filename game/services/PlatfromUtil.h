#pragma once

#include <string>

// Numbered requests to the host activity. Codes 1, 2 and 8 carry a text and go through
// goAppStore; the others go through goSpecificPlatfrom.
struct PlatformRequest {
    enum Code : int {
        AdUnit1 = 1,
        AdUnit2 = 2,
        AdmobAd = 3,
        ShowBanner = 4,
        HideBanner = 5,
        StartAd = 6,
        OpenAppPage = 8,
        RateApp = 9,
    };
};

// The bridge to the host activity: static Java calls on the host class of the build,
// each reported to analytics. Fire and forget: a missing host class or method only
// skips the host call.
class PlatfromUtil {
public:
    PlatfromUtil() = delete;

    // Host "goAppStore(int, String)", then the analytics event "url" with `text`.
    static void goAppStore(int code, const std::string& text);
    // Host "androidPlatfrom(int)", then the analytics event "type". A banner request
    // while the banner is up is dropped.
    static void goSpecificPlatfrom(int code);
};
