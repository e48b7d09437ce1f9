#include "hosts/desktop/DesktopHost.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/RoutingJniBackend.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/BuildSettings.h"
#include "game/app/NativeEntry.h"
#include "game/services/HttpClientUtil.h"
#include "hosts/desktop/DriverHooks.h"
#include "hosts/desktop/HeadlessRunner.h"
#include "hosts/desktop/HostActivity.h"
#include "hosts/desktop/Options.h"
#include "hosts/desktop/WindowRunner.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace desktop {

namespace {

// Drops what holds textures and sound before the renderer and SDL go away.
void shutDown() {
    engine::Director::instance().reset();
    engine::AnimationCache::instance().removeAll();
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::AudioEngine::instance().setBackend(nullptr);
}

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
    if (options.headless) {
        // No display and no sound card are ever touched, whatever the environment says.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setAssetRoots(assetRoots);
    if (!options.dataDir.empty()) {
        files.setWritablePath(options.dataDir);
    }
    if (!options.configUrl.empty()) {
        HttpClientUtil::getInstance()->setBaseUrl(options.configUrl);
    }
    engine::HttpClient::instance().setCaFile(options.caFile);

    HostActivity host;
    auto routes = std::make_unique<engine::RoutingJniBackend>();
    host.attach(*routes, BuildSettings::kHostClass);
    engine::JniHelper::instance().setBackend(std::move(routes));
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.setWriteFailureListener(
        [&host](const std::string& reason) { host.progressNotSaved(reason); });

    berry_native_init(nullptr, nullptr);
    engine::Application::instance()->initGLContextAttrs();

    int code = 0;
    if (options.headless) {
        {
            DriverHooks hooks;
            std::string error;
            if (!hooks.load(options, host, error)) {
                std::fprintf(stderr, "berry-run: %s\n", error.c_str());
                code = 2;
            } else {
                HeadlessRunner runner(options, host);
                hooks.addTo(runner);
                code = runner.run();
            }
        }
        shutDown();
    } else {
        WindowRunner runner(options, host);
        code = runner.run();
        shutDown();
    }
    engine::JniHelper::instance().setBackend(nullptr);
    store.setWriteFailureListener(nullptr);
    // Headless runs start no SDL subsystem (the software renderer needs none); the window
    // starts its own.
    SDL_Quit();
    return code;
}

} // namespace desktop
