// The headless session every headless user shares: what it sets up and what it puts back.
#include "hosts/desktop/HeadlessSession.h"

#include "engine/backend/SoftwareRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"
#include "game/BuildSettings.h"
#include "game/app/GameApplication.h"
#include "game/services/PlatfromUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Opens a session on the source tree's assets with a temporary data folder. The director, the file
// utilities and the platform host it sets up are reached through global access points, so what a
// session leaves there would be seen by later tests.
class HeadlessSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(session_.openTemporary({BERRY_SOURCE_DIR "/assets"}, "session", error))
            << error;
    }

    static void platform(int code) { PlatfromUtil::goSpecificPlatfrom(code); }

    desktop::HeadlessSession session_;
};

TEST_F(HeadlessSessionTest, SetsUpTheGamesSurroundingsAndPutsThemBack) {
    // A copy, because the path is still needed after close to check that the folder is gone.
    const std::string dir = session_.temporaryDir();
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(engine::FileUtils::instance().getWritablePath(), dir);
    EXPECT_EQ(session_.surface().outputSize(), GameApplication::kDesignSize);
    engine::Director& director = engine::Director::instance();
    ASSERT_NE(director.view(), nullptr);
    EXPECT_EQ(director.view()->frameSize(), GameApplication::kDesignSize);
    platform(4); // the game's requests reach the host stand-in
    EXPECT_TRUE(session_.host().isBannerShown());

    session_.close();
    EXPECT_FALSE(std::filesystem::exists(dir));
    // The game's requests go through this global host, so it must not keep pointing at a closed
    // session's host.
    EXPECT_EQ(PlatfromUtil::host(), nullptr);
    EXPECT_EQ(director.view(), nullptr);
    EXPECT_NE(engine::FileUtils::instance().getWritablePath(), dir);
}

TEST_F(HeadlessSessionTest, AFrameInTheBackgroundStepsOnlyTheHost) {
    engine::Director& director = engine::Director::instance();
    platform(3); // a full-screen ad card, which the host closes after its steps
    director.stopAnimation();
    const std::uint64_t before = director.frameCount();
    // The ad closing shows that the host was stepped, while the unchanged frame count shows that
    // the director was not.
    for (int i = 0; i < desktop::HostActivity::kAdSteps; ++i) {
        session_.step();
    }
    EXPECT_EQ(director.frameCount(), before);
    EXPECT_FALSE(session_.host().isAdShown());

    director.startAnimation();
    session_.step();
    // Once animation is on again, one session step is exactly one director frame.
    EXPECT_EQ(director.frameCount(), before + 1);
}

TEST_F(HeadlessSessionTest, AResetDirectorIsBackAtTheDesignSize) {
    // Leaves the design size first, since otherwise the checks below would pass even if the reset
    // did nothing. Surface and view are both checked, as they hold the size separately.
    ASSERT_TRUE(session_.resizeFrame(1024, 768));
    EXPECT_EQ(engine::Director::instance().view()->frameSize(), engine::Size(1024, 768));
    session_.resetDirector();
    EXPECT_EQ(session_.surface().outputSize(), GameApplication::kDesignSize);
    EXPECT_EQ(engine::Director::instance().view()->frameSize(), GameApplication::kDesignSize);
}

} // namespace
