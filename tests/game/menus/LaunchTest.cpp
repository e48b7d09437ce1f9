/*
 * Runs the application's launch, background and foreground hooks and checks what they do to the
 * director, the view, the analytics file and the music. Each test prepares the engine state or the
 * store first and then calls launch(), because that is the moment the hooks read or replace it.
 * Results are read back from the director and from the recorded audio and analytics calls.
 */
#include "game/menus/MainScene.h"

#include "engine/core/Application.h"
#include "engine/core/Scheduler.h"

#include "tests/game/fixtures/MenuFixture.h"

namespace {

class LaunchTest : public MenuFixture {};

TEST_F(LaunchTest, TheHostsViewIsKeptAndSetUp) {
    engine::Director& director = engine::Director::instance();
    engine::View* hostView = director.view();
    // The statistics, the frame interval and the search paths are set to values the launch has to
    // change, so the checks can't pass on settings that were already right. The paths must end up
    // as "res" alone, which shows that the list is replaced and not extended.
    director.setDisplayStats(true);
    director.setAnimationInterval(1.0 / 30);
    engine::FileUtils::instance().setSearchPaths({"other", "res"});
    launch();
    EXPECT_EQ(director.view(), hostView);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60);
    EXPECT_EQ(hostView->designResolutionSize().width, 960);
    EXPECT_EQ(hostView->designResolutionSize().height, 540);
    EXPECT_EQ(hostView->resolutionPolicy(), engine::ResolutionPolicy::NoBorder);
    EXPECT_EQ(engine::FileUtils::instance().searchPaths(), std::vector<std::string>{"res"});
    EXPECT_EQ(findAll<MainScene>(root()).size(), 1u);
}

TEST_F(LaunchTest, WithoutAViewTheGameMakesOne) {
    // The fixture has already made a view, so it is removed to reach the branch where the game
    // creates its own.
    engine::Director::instance().setView(nullptr);
    launch();
    ASSERT_NE(engine::Director::instance().view(), nullptr);
    EXPECT_EQ(engine::Director::instance().view()->title(), "My Game");
    EXPECT_EQ(findAll<MainScene>(root()).size(), 1u);
}

TEST_F(LaunchTest, TheAnalyticsPumpWritesEveryFrame) {
    launch();
    step();
    // On failure file_size returns the largest possible number, which would pass the "greater than
    // 0" check below. A missing file therefore counts as 0.
    const auto size = [&] {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(dir_ + "analytics.jsonl", error);
        return error ? 0 : bytes;
    };
    const auto before = size();
    EXPECT_GT(before, 0u);
    tap("Button_Rate"); // one more event, written by the end of its frame
    EXPECT_GT(size(), before);
}

TEST_F(LaunchTest, BackgroundAndForegroundPauseTheMusicUnlessMuted) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted);
        restart();
        // A stored true means muted. It is set after restart() and before launch(), so the menu
        // starts with it.
        store().setBoolForKey("sound_switch", muted);
        launch();
        step();
        analytics_.clear();
        // The audio record is not cleared but read from this index on, which leaves out the sounds
        // of the launch itself.
        const std::size_t before = audio_->calls().size();
        engine::Application* app = engine::Application::instance();
        app->applicationDidEnterBackground();
        EXPECT_FALSE(engine::Director::instance().isAnimating());
        app->applicationWillEnterForeground();
        EXPECT_TRUE(engine::Director::instance().isAnimating());
        EXPECT_EQ(analytics_, (std::vector<std::string>{"enterBackground", "enterForeground"}));
        std::vector<engine::AudioCall::Kind> kinds;
        for (std::size_t i = before; i < audio_->calls().size(); ++i) {
            kinds.push_back(audio_->calls()[i].kind);
        }
        // Muted, neither hook may touch the music; the analytics calls and the stopped animation
        // are the same in both passes.
        const std::vector<engine::AudioCall::Kind> expected =
            muted ? std::vector<engine::AudioCall::Kind>{}
                  : std::vector<engine::AudioCall::Kind>{engine::AudioCall::Kind::PauseMusic,
                                                         engine::AudioCall::Kind::ResumeMusic};
        EXPECT_EQ(kinds, expected);
    }
}

} // namespace
