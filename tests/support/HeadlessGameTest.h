#pragma once

#include "engine/platform/RecordingAudioBackend.h"
#include "tests/support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// A test with the headless game open and every recorder on.
class HeadlessGameTest : public ::testing::Test {
protected:
    // Call as ASSERT_NO_FATAL_FAILURE(openGame("level")).
    void openGame(const std::string& name) {
        ASSERT_TRUE(game_.open(name));
        game_.recordLog(logs_);
        HeadlessGame::recordAnalytics(analytics_);
        game_.recordHost(host_);
        audio_ = game_.audio();
    }

    // "androidPlatfrom 5", "goAppStore 1 <text>".
    std::vector<std::string> host_;
    // "startLevel 1", "event rate (null)".
    std::vector<std::string> analytics_;
    std::vector<std::string> logs_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    HeadlessGame game_;
};

} // namespace testsupport
