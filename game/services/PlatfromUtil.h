#pragma once

#include "game/services/HostBridge.h"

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

// The game's requests to its host, each handed to the host's bridge and reported to
// analytics. Fire and forget: with no host only the host call is skipped.
class PlatfromUtil {
public:
    PlatfromUtil() = delete;

    // The host's bridge (not owned; it must outlive its use), set by the host at start-up
    // through HostApi::setHost, which also sends it the store's failures; nullptr for none.
    // Returns the one it replaces.
    static HostBridge* setHost(HostBridge* host);
    static HostBridge* host() { return host_; }

    // Host goAppStore(code, text), then the analytics event "url" with `text`.
    static void goAppStore(int code, const std::string& text);
    // Host goSpecificPlatfrom(code), then the analytics event "type". A banner request
    // while the banner is up is dropped.
    static void goSpecificPlatfrom(int code);

private:
    static inline HostBridge* host_ = nullptr;
};
