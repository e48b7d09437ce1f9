#pragma once

#include "engine/backend/SoftwareRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/core/View.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/platform/RoutingJniBackend.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/BuildSettings.h"
#include "game/services/MobClickCpp.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The real game's surroundings in this process, with no window and no sound card: the
// committed and staged assets under "res", a fresh writable directory, the recording audio
// backend and a 960 x 540 software surface on a fresh Director. Tests may also record the
// log, the analytics calls ("event rate (null)") and the host activity's requests
// ("goAppStore 1 <text>", "androidPlatfrom 5"). Used by test fixtures and benchmarks alike,
// so it reports failures instead of asserting.
class HeadlessGame {
public:
    HeadlessGame() = default;
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    ~HeadlessGame() { close(); }

    // Sets everything up; the writable directory is /tmp/berry-NAME-XXXXXX/. False when the
    // directory or the surface cannot be made.
    [[nodiscard]] bool open(const std::string& name) {
        std::string pattern = "/tmp/berry-" + name + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            return false;
        }
        dir_ = pattern + "/";
        engine::FileUtils& files = engine::FileUtils::instance();
        files.setWritablePath(dir_);
        files.setAssetRoots({BERRY_SOURCE_DIR "/assets", BERRY_STAGED_ASSET_DIR});
        files.setSearchPaths({"res"});
        engine::KeyValueStore::instance().reload();
        auto audio = std::make_unique<engine::RecordingAudioBackend>();
        audio_ = audio.get();
        engine::AudioEngine::instance().setBackend(std::move(audio));
        renderer_ = engine::SoftwareRenderer::create(960, 540);
        if (!renderer_) {
            return false;
        }
        resetDirector();
        return true;
    }

    // As after a new process start: no scene, the surface and a 960 x 540 view.
    void resetDirector() {
        engine::Director& director = engine::Director::instance();
        director.reset();
        if (renderer_->outputSize() != engine::Size(960, 540)) {
            (void)renderer_->resize(960, 540); // a failure is logged and shows in the pictures
        }
        director.setRenderer(renderer_.get());
        director.setRenderEveryFrame(false);
        director.setView(engine::View::create("test", engine::Size(960, 540)));
    }

    // The surface becomes width x height as a window would: before a launch the game opens
    // at that size, after it the running screens are fitted again. False when the surface
    // cannot be made (logged).
    [[nodiscard]] bool resizeFrame(int width, int height) {
        if (!renderer_->resize(width, height)) {
            return false;
        }
        engine::Director::instance().resizeFrame(engine::Size(width, height));
        return true;
    }
    engine::SoftwareRenderer* renderer() const { return renderer_.get(); }

    // Empties the Director and every cache, puts the services back and removes the directory.
    void close() {
        if (dir_.empty()) {
            return;
        }
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
        engine::AnimationCache::instance().removeAll();
        engine::SpriteFrameCache::instance().removeAll();
        engine::TextureCache::instance().removeAllTextures();
        engine::Director::instance().setRenderer(nullptr);
        renderer_.reset();
        engine::AudioEngine::instance().setBackend(nullptr);
        audio_ = nullptr;
        engine::JniHelper::instance().setBackend(nullptr);
        MobClickCpp::flush();
        MobClickCpp::setListener(nullptr);
        if (logging_) {
            engine::setLogSink(previousSink_);
            logging_ = false;
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        dir_.clear();
        engine::FileUtils::instance().setWritablePath("");
        engine::KeyValueStore::instance().reload();
    }

    // Log lines go to `lines` until close().
    void recordLog(std::vector<std::string>& lines) {
        engine::LogSink previous =
            engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
        if (!logging_) {
            previousSink_ = std::move(previous);
            logging_ = true;
        }
    }

    // Each analytics call as "name arg arg", a null argument as "(null)".
    static void recordAnalytics(std::vector<std::string>& calls) {
        MobClickCpp::setListener([&calls](const std::string& call, const MobClickCpp::Args& args) {
            std::string entry = call;
            for (const auto& arg : args) {
                entry += " " + arg.value_or("(null)");
            }
            calls.push_back(entry);
        });
    }

    // A host activity that records the game's two kinds of request.
    static void recordHost(std::vector<std::string>& requests) {
        auto host = std::make_unique<engine::RoutingJniBackend>();
        host->route(BuildSettings::kHostClass, "goAppStore", "(ILjava/lang/String;)V",
                    [&requests](const engine::JniArgs& args) {
                        requests.push_back("goAppStore " +
                                           std::to_string(std::get<int>(args.at(0))) + " " +
                                           std::get<std::string>(args.at(1)));
                    });
        host->route(BuildSettings::kHostClass, "androidPlatfrom", "(I)V",
                    [&requests](const engine::JniArgs& args) {
                        requests.push_back("androidPlatfrom " +
                                           std::to_string(std::get<int>(args.at(0))));
                    });
        engine::JniHelper::instance().setBackend(std::move(host));
    }

    // The writable directory, ending with "/".
    const std::string& dir() const { return dir_; }
    engine::RecordingAudioBackend* audio() const { return audio_; }

private:
    std::string dir_;
    std::unique_ptr<engine::SoftwareRenderer> renderer_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    engine::LogSink previousSink_;
    bool logging_ = false;
};

} // namespace testsupport
