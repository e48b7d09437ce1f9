#include "hosts/desktop/DesktopHost.h"

#include "engine/platform/DataFolderLock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "game/BuildSettings.h"
#include "game/services/HttpClientUtil.h"
#include "hosts/desktop/DesktopServices.h"
#include "hosts/desktop/DriverHooks.h"
#include "hosts/desktop/HeadlessRunner.h"
#include "hosts/desktop/HeadlessSession.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/SdlStepClock.h"
#include "hosts/desktop/WindowRunner.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

namespace desktop {

namespace {

// What is wrong when no asset root holds the game's "res" folder ("" when one does).
std::string missingAssets(const std::vector<std::string>& roots) {
    if (roots.empty()) {
        return "cannot tell where the program is, so the game's files cannot be found";
    }
    // One root with the folder is enough. The error_code form does not throw, so a missing root
    // just passes the search on to the next.
    for (const std::string& root : roots) {
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::path(root) / "res", error)) {
            return "";
        }
    }
    return "the game's files are missing: no folder " + roots.front() + "/res";
}

// A fresh data folder for a run that tries a map, removed at the end: the player's saved
// progress is neither read nor changed by it.
class ScratchDataDir {
public:
    // path_ is set only after the folder was made, so a failed make() leaves nothing to remove.
    // Errors are dropped because a destructor must not throw.
    ~ScratchDataDir() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    bool make(std::string& error) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "berry-map-XXXXXX").string();
        // mkdtemp makes the folder and writes its name over the six X in the buffer, so
        // /tmp/berry-map-XXXXXX may become /tmp/berry-map-a1B2c3 and pattern then holds the real
        // path.
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a data folder like \"" + pattern + "\": " + std::strerror(errno);
            return false;
        }
        path_ = pattern + "/";
        return true;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Two games on one data folder would each save their whole store over the other's, so the
// second to start is refused before it opens anything. Every run takes the lock, headless
// ones too: they write the store as well, and tests and tools give each its own folder.
// False (the reason printed) when another game holds the folder.
bool lockDataFolder(const std::string& dataDir, engine::DataFolderLock& lock) {
    engine::FileUtils& files = engine::FileUtils::instance();
    if (!dataDir.empty()) {
        files.setWritablePath(dataDir);
    }
    std::string message;
    switch (lock.acquire(files.getWritablePath(), message)) {
    case engine::DataFolderLock::Outcome::Held:
        return true;
    case engine::DataFolderLock::Outcome::Busy:
        std::fprintf(stderr,
                     "berry-run: %s; close that game first, or start this one with another "
                     "--data-dir\n",
                     message.c_str());
        return false;
    case engine::DataFolderLock::Outcome::Unavailable:
        break;
    }
    std::fprintf(stderr, "berry-run: %s; going on, but a second game on it is not stopped\n",
                 message.c_str());
    return true;
}

// Only pointers are passed on, so the hooks stay with their owners and must live until the run
// ends.
void addHooks(const DriverHooks& hooks, const std::vector<FrameHook*>& extra,
              const std::function<void(FrameHook*)>& add) {
    for (FrameHook* hook : hooks.hooks()) {
        add(hook);
    }
    for (FrameHook* hook : extra) {
        add(hook);
    }
}

int runHeadless(const Options& options, const std::vector<std::string>& assetRoots,
                const std::vector<FrameHook*>& extra) {
    HeadlessSession session;
    std::string error;
    if (!session.open(assetRoots, options.dataDir, error)) {
        std::fprintf(stderr, "berry-run: %s\n", error.c_str());
        return 1;
    }
    // Declared after the session: the hooks go before the engine is shut down.
    DriverHooks hooks;
    const auto resize = [&session](int width, int height) {
        return session.resizeFrame(width, height);
    };
    if (!hooks.load(options, session.host(), resize, error)) {
        std::fprintf(stderr, "berry-run: %s\n", error.c_str());
        return 2;
    }
    session.host().setShowAdAreas(options.showAdAreas);
    HeadlessRunner runner(options, session);
    addHooks(hooks, extra, [&runner](FrameHook* hook) { runner.addHook(hook); });
    const int code = runner.run();
    if (!hooks.finish()) {
        return code != 0 ? code : 1;
    }
    return hooks.levelFailed() ? 2 : code;
}

int runWindow(const Options& options, const std::vector<std::string>& assetRoots,
              const std::vector<FrameHook*>& extra, StepClock* clock) {
    // A window is no filter: a --trace reader that goes away must not end it unsaved, so
    // the write fails and is told instead.
    std::signal(SIGPIPE, SIG_IGN);
    DesktopServices services(assetRoots, options.dataDir);
    services.host().setShowAdAreas(options.showAdAreas);
    int code = 2;
    {
        SdlStepClock systemClock;
        WindowRunner runner(options, services.host(), services.options(),
                            clock ? *clock : systemClock);
        DriverHooks hooks;
        std::string error;
        const auto resize = [&runner](int width, int height) {
            return runner.resizeWindow(width, height);
        };
        if (hooks.load(options, services.host(), resize, error)) {
            addHooks(hooks, extra, [&runner](FrameHook* hook) { runner.addHook(hook); });
            code = runner.run();
            if (!hooks.finish()) {
                code = code != 0 ? code : 1;
            }
        } else {
            std::fprintf(stderr, "berry-run: %s\n", error.c_str());
        }
    }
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
    return run(options, assetRoots);
}

int DesktopHost::run(const Options& given, const std::vector<std::string>& assetRoots,
                     const std::vector<FrameHook*>& extraHooks, StepClock* clock) {
    if (const std::string missing = missingAssets(assetRoots); !missing.empty()) {
        std::fprintf(stderr, "berry-run: %s\n", missing.c_str());
        return 1;
    }
    Options options = given;
    ScratchDataDir scratch;
    if (!options.mapFile.empty() && options.dataDir.empty()) {
        std::string error;
        if (!scratch.make(error)) {
            std::fprintf(stderr, "berry-run: %s\n", error.c_str());
            return 1;
        }
        options.dataDir = scratch.path();
        std::fprintf(stderr,
                     "berry-run: trying the map with a fresh data folder, %s; saved "
                     "progress is not touched\n",
                     options.dataDir.c_str());
    }
    if (!options.configUrl.empty()) {
        HttpClientUtil::getInstance()->setBaseUrl(options.configUrl);
    } else if (!options.headless) {
        // A player's window asks no host unless one is named. Headless runs keep the build's
        // address: the tests and the replays' traces are made against its download.
        HttpClientUtil::getInstance()->setBaseUrl(BuildSettings::kDesktopConfigBaseUrl);
    }
    engine::HttpClient::instance().setCaFile(options.caFile);
    engine::DataFolderLock lock;
    if (!lockDataFolder(options.dataDir, lock)) {
        return 1;
    }

    const int code = options.headless ? runHeadless(options, assetRoots, extraHooks)
                                      : runWindow(options, assetRoots, extraHooks, clock);
    // Headless runs start no SDL subsystem (the software renderer needs none); the window
    // starts its own.
    SDL_Quit();
    return code;
}

} // namespace desktop
