/*
 * Assembles the services, surface, overlay, recording audio and Director that a game needs to run
 * off-screen, and takes them apart again. open() builds them in order of dependence: the overlay
 * is made from the surface and the services' host, and the Director then draws through the
 * overlay. Both ways of opening close an earlier session first. After that, step() advances the
 * game and the host together.
 */
#include "hosts/desktop/HeadlessSession.h"

#include "engine/backend/SoftwareRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/View.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "game/app/GameApplication.h"
#include "hosts/desktop/OverlayRenderer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace desktop {

HeadlessSession::HeadlessSession() = default;

HeadlessSession::~HeadlessSession() {
    close();
}

bool HeadlessSession::open(const std::vector<std::string>& assetRoots,
                           const std::string& writableDir, std::string& error) {
    close();
    // No display and no sound card are ever touched, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    services_ = std::make_unique<DesktopServices>(assetRoots, writableDir);
    const engine::Size size = GameApplication::kDesignSize;
    surface_ = engine::SoftwareRenderer::create(static_cast<int>(size.width),
                                                static_cast<int>(size.height));
    if (!surface_) {
        error = "cannot make the off-screen surface";
        // services_ is already set here, so close() does its full work and shuts them down.
        close();
        return false;
    }
    overlay_ = std::make_unique<OverlayRenderer>(*surface_, services_->host());
    auto audio = std::make_unique<engine::RecordingAudioBackend>();
    // The pointer is taken before the move below hands ownership to the AudioEngine; the session
    // only looks at the backend and never deletes it.
    audio_ = audio.get();
    engine::AudioEngine::instance().setBackend(std::move(audio));
    resetDirector();
    return true;
}

bool HeadlessSession::openTemporary(const std::vector<std::string>& assetRoots,
                                    const std::string& name, std::string& error) {
    close();
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("berry-" + name + "-XXXXXX")).string();
    // mkdtemp replaces the six X in place, so from here on pattern holds the name of the folder
    // really made.
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a folder like \"" + pattern + "\": " + std::strerror(errno);
        return false;
    }
    if (!open(assetRoots, pattern + "/", error)) {
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
        return false;
    }
    // Stored only once open() has succeeded; on failure the folder is removed above, without
    // close().
    temporaryDir_ = pattern + "/";
    return true;
}

void HeadlessSession::close() {
    // services_ stands for the whole session: null means nothing is open, which makes a second
    // close() or the destructor after it do nothing.
    if (!services_) {
        return;
    }
    // The services shut down while the overlay and the surface still exist. The overlay then goes
    // before the surface and the host it was built from.
    services_->shutDown();
    overlay_.reset();
    surface_.reset();
    audio_ = nullptr;
    services_.reset();
    if (!temporaryDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryDir_, ignored);
        temporaryDir_.clear();
        // The path changes before the reload, so the store reads from the default directory and
        // keeps no values from the removed one.
        engine::FileUtils::instance().setWritablePath("");
        engine::KeyValueStore::instance().reload();
    }
}

void HeadlessSession::resetDirector() {
    engine::Director& director = engine::Director::instance();
    director.reset();
    const engine::Size size = GameApplication::kDesignSize;
    if (surface_->outputSize() != size) {
        // A failure is logged and shows in the pictures.
        (void)surface_->resize(static_cast<int>(size.width), static_cast<int>(size.height));
    }
    director.setView(engine::View::create("Berry Run", GameApplication::kDesignSize));
    director.setRenderer(overlay_.get());
    director.setRenderEveryFrame(false);
}

bool HeadlessSession::resizeFrame(int width, int height) {
    if (!surface_->resize(width, height)) {
        return false;
    }
    // Reached only when the surface has its new size; after a failure the Director keeps the old
    // one.
    engine::Director::instance().resizeFrame(
        engine::Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void HeadlessSession::step(bool draw) {
    if (engine::Director::instance().isAnimating()) {
        engine::FrameLoop::step(draw);
    }
    // Outside the test on purpose: the host's notices go on counting down while the game is
    // paused.
    services_->host().step();
}

} // namespace desktop
