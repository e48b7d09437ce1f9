/*
 * Wires the engine's shared services to the desktop for one run and unwires them at its end. The
 * constructor sets the file paths first, since the stored values and the options depend on them,
 * and makes sure the application object exists, which launch() then uses. shutDown() empties the
 * Director and the caches and takes back the host and the options.
 */
#include "hosts/desktop/DesktopServices.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/GameApplication.h"
#include "game/app/HostApi.h"
#include "game/app/NativeEntry.h"
#include "game/services/MobClickCpp.h"
#include "game/services/PlatfromUtil.h"

#include <memory>

namespace desktop {

DesktopServices::DesktopServices(const std::vector<std::string>& assetRoots,
                                 const std::string& writableDir) {
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setAssetRoots(assetRoots);
    if (!writableDir.empty()) {
        files.setWritablePath(writableDir);
        // Comes after the new path is set, so the store follows the folder of this run.
        engine::KeyValueStore::instance().reload();
    }
    // Downloads run on for the process, as the phone's do: one backend, installed once.
    if (!engine::HttpClient::instance().hasBackend()) {
        engine::HttpClient::instance().setBackend(httpBackend());
    }
    HostApi::setHost(&host_);
    // The native entry runs once per process, as the phone's library start does; a process
    // that opens the game again (tests) keeps its application object.
    if (!engine::Application::instance()) {
        berry_native_init(nullptr, nullptr);
    }
    engine::Application::instance()->initGLContextAttrs();
    // Asks for the path in force, so an empty writableDir gives the default folder's options.
    options_ = std::make_unique<DesktopOptions>(files.getWritablePath());
    GameApplication::setOptionsHost(options_.get());
}

void DesktopServices::launch() {
    engine::Application::instance()->applicationDidFinishLaunching();
}

void DesktopServices::shutDown() {
    // The destructor calls this again after a run's own call, and the second call must change
    // nothing.
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    engine::Director::instance().reset();
    engine::AnimationCache::instance().removeAll();
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
    engine::AudioEngine::instance().setBackend(nullptr);
    // Another instance may have installed its host since; only this one's own is taken out.
    if (PlatfromUtil::host() == &host_) {
        HostApi::setHost(nullptr);
    }
    GameApplication::setOptionsHost(nullptr);
    MobClickCpp::flush();
}

} // namespace desktop
