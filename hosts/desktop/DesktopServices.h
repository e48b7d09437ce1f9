#pragma once

#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/HostActivity.h"

#include <memory>

#include <string>
#include <vector>

namespace engine {
class HttpBackend;
}

namespace desktop {

// The engine's services wired the one way every desktop run of the game has them, in the
// window, headless, in the replay worker and in tests: the asset roots, the writable
// directory, libcurl behind the HTTP client, the host activity's stand-in as the game's host
// bridge, and the game's native entry
// with its GL-attributes hook. shutDown() (or the destructor) empties the Director and every
// cache and unwires the services, as a fresh process has them.
class DesktopServices {
public:
    // assetRoots: the folders that hold "res/", tried in order; writableDir "" keeps the
    // default writable directory.
    DesktopServices(const std::vector<std::string>& assetRoots, const std::string& writableDir);
    ~DesktopServices() { shutDown(); }
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    HostActivity& host() { return host_; }
    // The player's options of the writable directory, which the game's options panel changes.
    DesktopOptions& options() { return *options_; }

    // The app's launch hook: the game configures the view and runs its first screen.
    static void launch();
    // Drops what holds textures and sound, before the renderer and SDL go away. Once.
    void shutDown();

private:
    // The build's download backend: libcurl on the desktop (DesktopServicesHttp.cpp), the
    // browser's fetch in the web build (hosts/web/WebServicesHttp.cpp).
    static std::unique_ptr<engine::HttpBackend> httpBackend();

    HostActivity host_;
    std::unique_ptr<DesktopOptions> options_;
    bool shutDown_ = false;
};

} // namespace desktop
