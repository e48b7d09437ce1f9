#pragma once

#include <string>

// What the game tells the host it runs in: its requests for ad units, banners, full-screen
// ads and store pages (the numbered requests of PlatformRequest), and what the host must
// hear of the game's own doing: progress that could not be saved, the game's end. Each host
// implements it its own way: the phone as static Java calls on its activity, the desktop by
// logging, tracing and (on request) drawing stand-ins. Set with HostApi::setHost; called on
// the main thread; a host takes the call and returns, with nothing to answer.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Codes 1, 2 and 8, each with its text (an ad unit, a package name).
    virtual void goAppStore(int code, const std::string& text) = 0;
    // The codes without a text.
    virtual void goSpecificPlatfrom(int code) = 0;

    // A write of the player's stored progress failed, for `reason` (the system's words); the
    // store has logged it and kept the file as it was. Told at every failed write.
    virtual void progressNotSaved(const std::string& reason) = 0;
    // The player quit from the exit dialog: analytics has had its end and the engine has
    // stopped; the host closes the app.
    virtual void gameEnded() = 0;
};
