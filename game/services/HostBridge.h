#pragma once

#include <string>

// What the game asks of the host it runs in: ad units, banners, full-screen ads and store
// pages, as the numbered requests of PlatformRequest. Each host implements it its own way:
// the phone as static Java calls on its activity, the desktop by logging, tracing and (on
// request) drawing stand-ins. Called on the main thread; a host takes the request and
// returns, with nothing to answer.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Codes 1, 2 and 8, each with its text (an ad unit, a package name).
    virtual void goAppStore(int code, const std::string& text) = 0;
    // The codes without a text.
    virtual void goSpecificPlatfrom(int code) = 0;
};
