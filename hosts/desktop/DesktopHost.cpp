#include "hosts/desktop/DesktopHost.h"

#include "engine/platform/HttpClient.h"
#include "game/services/HttpClientUtil.h"
#include "hosts/desktop/DesktopServices.h"
#include "hosts/desktop/DriverHooks.h"
#include "hosts/desktop/HeadlessRunner.h"
#include "hosts/desktop/HeadlessSession.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/WindowRunner.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace desktop {

namespace {

// What is wrong when no asset root holds the game's "res" folder ("" when one does).
std::string missingAssets(const std::vector<std::string>& roots) {
    if (roots.empty()) {
        return "cannot tell where the program is, so the game's files cannot be found";
    }
    for (const std::string& root : roots) {
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::path(root) / "res", error)) {
            return "";
        }
    }
    return "the game's files are missing: no folder " + roots.front() + "/res";
}

int runHeadless(const Options& options, const std::vector<std::string>& assetRoots) {
    HeadlessSession session;
    std::string error;
    if (!session.open(assetRoots, options.dataDir, error)) {
        std::fprintf(stderr, "berry-run: %s\n", error.c_str());
        return 1;
    }
    // Declared after the session: the hooks go before the engine is shut down.
    DriverHooks hooks;
    if (!hooks.load(options, session, error)) {
        std::fprintf(stderr, "berry-run: %s\n", error.c_str());
        return 2;
    }
    HeadlessRunner runner(options, session);
    hooks.addTo(runner);
    return runner.run();
}

int runWindow(const Options& options, const std::vector<std::string>& assetRoots) {
    DesktopServices services(assetRoots, options.dataDir);
    WindowRunner runner(options, services.host());
    const int code = runner.run();
    // Textures and sound go while the window's renderer still exists.
    services.shutDown();
    return code;
}

} // namespace

int DesktopHost::run(int argc, char** argv, const std::vector<std::string>& assetRoots) {
    std::string error;
    const Options options = Options::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!error.empty()) {
        std::fprintf(stderr, "berry-run: %s (see berry-run --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Options::helpText().c_str(), stdout);
        return 0;
    }
    if (const std::string missing = missingAssets(assetRoots); !missing.empty()) {
        std::fprintf(stderr, "berry-run: %s\n", missing.c_str());
        return 1;
    }
    if (!options.configUrl.empty()) {
        HttpClientUtil::getInstance()->setBaseUrl(options.configUrl);
    }
    engine::HttpClient::instance().setCaFile(options.caFile);

    const int code =
        options.headless ? runHeadless(options, assetRoots) : runWindow(options, assetRoots);
    // Headless runs start no SDL subsystem (the software renderer needs none); the window
    // starts its own.
    SDL_Quit();
    return code;
}

} // namespace desktop
