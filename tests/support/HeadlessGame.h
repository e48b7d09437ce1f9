#pragma once

#include "engine/backend/SoftwareRenderer.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/BuildSettings.h"
#include "game/services/MobClickCpp.h"
#include "game/services/PlatfromUtil.h"
#include "hosts/desktop/HeadlessSession.h"
#include "tests/support/RecordingHost.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The real game's surroundings in this process, as the headless driver has them (see
// desktop::HeadlessSession): the committed and staged assets under "res", a fresh writable
// directory, the recording audio backend and a software surface on a fresh Director. Tests
// may also record the log, the analytics calls ("event rate (null)") and the host
// activity's requests ("goAppStore 1 <text>", "androidPlatfrom 5"). Used by test fixtures
// and benchmarks alike, so it reports failures instead of asserting.
class HeadlessGame {
public:
    HeadlessGame() = default;
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    ~HeadlessGame() { close(); }

    // Sets everything up; the writable directory is /tmp/berry-NAME-XXXXXX/. False when the
    // directory or the surface cannot be made.
    [[nodiscard]] bool open(const std::string& name) {
        std::string error;
        if (!session_.openTemporary({BERRY_SOURCE_DIR "/assets", BERRY_STAGED_ASSET_DIR}, name,
                                    error)) {
            return false;
        }
        // What the launch would set; most tests build their screens without one.
        engine::FileUtils::instance().setSearchPaths({"res"});
        return true;
    }

    // As after a new process start: no scene, the surface at the design size and a fresh view.
    void resetDirector() { session_.resetDirector(); }
    // The surface becomes width x height as a window would (see HeadlessSession).
    [[nodiscard]] bool resizeFrame(int width, int height) {
        return session_.resizeFrame(width, height);
    }
    engine::SoftwareRenderer* renderer() { return &session_.surface(); }
    // The app's launch hook.
    static void launch() { desktop::HeadlessSession::launch(); }

    // Empties the Director and every cache, puts the services back and removes the directory.
    void close() {
        if (session_.temporaryDir().empty()) {
            return;
        }
        session_.close();
        if (recorder_ && PlatfromUtil::host() == recorder_.get()) {
            PlatfromUtil::setHost(nullptr);
        }
        recorder_.reset();
        MobClickCpp::setListener(nullptr);
        if (logging_) {
            engine::setLogSink(previousSink_);
            logging_ = false;
        }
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

    // A host that records the game's two kinds of request, until close().
    void recordHost(std::vector<std::string>& requests) {
        recorder_ = std::make_unique<RecordingHost>(requests);
        PlatfromUtil::setHost(recorder_.get());
    }

    // The writable directory, ending with "/".
    const std::string& dir() const { return session_.temporaryDir(); }
    engine::RecordingAudioBackend* audio() const { return session_.audio(); }

private:
    desktop::HeadlessSession session_;
    std::unique_ptr<RecordingHost> recorder_;
    engine::LogSink previousSink_;
    bool logging_ = false;
};

} // namespace testsupport
