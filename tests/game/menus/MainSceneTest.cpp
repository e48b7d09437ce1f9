/*
 * Drives the main menu as a player would, with taps and key releases, and checks the result on the
 * screen, in the stored values and in the recorded host, analytics and audio calls. Tests usually
 * seed the store first, then launch, then step frames so that actions and scene changes take
 * effect. The menu scene has two faces, told apart by m_iPanelTag: 0 is the title menu, 1 the
 * level select. The recordings pile up during a test, so a test that compares them exactly clears
 * them or notes their length beforehand.
 */
#include "game/menus/MainScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/level/GameScene.h"
#include "game/menus/ExitScene.h"
#include "game/services/ReadFileUtil.h"

#include "tests/game/fixtures/MenuFixture.h"

using engine::AudioCall;
using engine::KeyCode;

namespace {

// Adds readers for the level tiles and the music calls to the shared menu fixture.
class MainSceneTest : public MenuFixture {
protected:
    // Looks the scene up afresh on each call, so it stays right after a scene change. A MainScene
    // must be running, because front() on an empty vector is undefined.
    static MainScene* menu() { return findAll<MainScene>(root()).front(); }

    // What a player sees of one level tile: the lock, the number, and how many of its three stars
    // are lit.
    struct TileLook {
        bool lock;
        bool text;
        int lit;
    };
    // Needs the level select to be showing. A missing panel is recorded as a failure and gives an
    // all-false look, so the caller can go on to the next level instead of crashing.
    static TileLook tile(int level) {
        auto* panel = find("Panel_Level" + std::to_string(level));
        EXPECT_NE(panel, nullptr) << level;
        TileLook look{};
        if (!panel) {
            return look;
        }
        look.lock = panel->getChildByName("Image_Lock")->isVisible();
        look.text = panel->getChildByName("Text_Level")->isVisible();
        for (int star = 1; star <= 3; ++star) {
            auto* image = dynamic_cast<engine::ui::ImageView*>(
                panel->getChildByName("Image_Star" + std::to_string(star)));
            // A star counts only when it is visible and also carries the lit picture; the bool
            // adds 0 or 1.
            look.lit += image->isVisible() && image->textureName() == "star.png";
        }
        return look;
    }

    // Keeps starts and stops of music in call order and drops other calls such as button sounds,
    // so a test can compare the whole list. The loop flag is not part of the text.
    std::vector<std::string> musicCalls() const {
        std::vector<std::string> calls;
        for (const AudioCall& call : audio_->calls()) {
            if (call.kind == AudioCall::Kind::PlayMusic ||
                call.kind == AudioCall::Kind::StopMusic) {
                calls.push_back(engine::audioCallKindName(call.kind) + std::string(" ") +
                                call.file);
            }
        }
        return calls;
    }
};

TEST_F(MainSceneTest, AFreshInstallOpensOnTheMenuWithLevelOneOpen) {
    launch();
    step();
    EXPECT_EQ(menu()->m_iPanelTag, 0);
    EXPECT_TRUE(store().getBoolForKey("init_data"));
    EXPECT_EQ(store().getStringForKey("level_star"), "0|0|0|0|0|0|0|0|0|0|");
    // Ad units, the menu's banner hide, the empty strip's banner, then the start ad.
    EXPECT_EQ(hostCodes(), (std::vector<std::string>{"1", "2", "5", "4", "6"}));
    EXPECT_EQ(host_[0], std::string("goAppStore 1 ") + BuildSettings::kAdUnit1);
    // Stops the test here if there are too few entries, since the next line reads index 2.
    ASSERT_GE(analytics_.size(), 3u);
    EXPECT_EQ(analytics_[2], std::string("start ") + BuildSettings::kAnalyticsKey + " (null)");
    EXPECT_EQ(musicCalls(), std::vector<std::string>{"playMusic sound/bg.mp3"});
    EXPECT_TRUE(find("Button_Play"));
    EXPECT_FALSE(find("Panel_SelectLevel"));

    tap("Button_Play");
    EXPECT_EQ(menu()->m_iPanelTag, 1);
    EXPECT_FALSE(find("Button_Play"));
    EXPECT_FALSE(find("Button_Rate"));
    EXPECT_TRUE(find("Button_Back"));
    const TileLook first = tile(1);
    EXPECT_FALSE(first.lock);
    EXPECT_TRUE(first.text);
    EXPECT_EQ(first.lit, 0);
    EXPECT_EQ(find<engine::ui::Text>("Text_Level", find("Panel_Level1"))->getString(), "1");
    // A locked tile shows the lock in place of its number, and no stars.
    for (int level = 2; level <= 10; ++level) {
        const TileLook locked = tile(level);
        EXPECT_TRUE(locked.lock) << level;
        EXPECT_FALSE(locked.text) << level;
        EXPECT_EQ(locked.lit, 0) << level;
    }
}

// Each case seeds a record and a star string, then reads all ten tiles. A missing record or 0
// still leaves level 1 open. Stars on a locked level are not lit: with record 3, the 3 stored for
// level 4 shows as none. Entries that are not 0 to 3, here 4, -1 and x, count as no stars, and so
// do levels beyond the end of a short string.
TEST_F(MainSceneTest, TheGridFollowsTheStoredProgress) {
    struct Case {
        const char* record; // nullptr: never stored
        const char* stars;
        int open;
        std::vector<int> lit;
    };
    const std::vector<Case> cases = {
        {nullptr, "3|0|0|0|0|0|0|0|0|0|", 1, {3}},
        {"0", "1|0|0|0|0|0|0|0|0|0|", 1, {1}},
        {"3", "2|3|1|3|0|0|0|0|0|0|", 3, {2, 3, 1}},
        {"10", "0|2|4|-1|x|3|0|0|1|3|", 10, {0, 2, 0, 0, 0, 3, 0, 0, 1, 3}},
        {"10", "3|3|", 10, {3, 3, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record ? c.record : "absent") + " " + c.stars);
        restart();
        // Marks the store as already set up, so that launch keeps the seeded values instead of
        // writing a fresh install's.
        store().setBoolForKey("init_data", true);
        if (c.record) {
            store().setIntegerForKey("reccord_level", std::atoi(c.record));
        }
        store().setStringForKey("level_star", c.stars);
        // Opens the scene straight on the level select, where the tiles are. It is set for each
        // case because the menu clears it once used.
        DataUtil::bIsGameMenu = true;
        launch();
        step();
        for (int level = 1; level <= 10; ++level) {
            const TileLook look = tile(level);
            EXPECT_EQ(look.lock, level > c.open) << level;
            // Levels past the end of the list expect no lit star, so a case lists only as many as
            // it needs.
            const int lit = level <= static_cast<int>(c.lit.size()) ? c.lit[level - 1] : 0;
            EXPECT_EQ(look.lit, lit) << level;
        }
    }
}

TEST_F(MainSceneTest, TheTitleDropsOnTheMenuAndLiftsForTheLevelSelect) {
    launch();
    engine::Node* title = find("Sprite_Title");
    // Read before a frame has run, while the title is still at its layout height; the drop and the
    // lift are both measured from here.
    const float layoutY = title->position().y;
    step(91);
    EXPECT_FLOAT_EQ(title->position().y, layoutY - 200);
    EXPECT_EQ(find("Button_Play")->opacity(), 255);
    tap("Button_Play");
    // The lift is done within 30 frames, while the drop is given about 90.
    step(30);
    EXPECT_FLOAT_EQ(title->position().y, layoutY);
    tap("Button_Back");
    EXPECT_EQ(menu()->m_iPanelTag, 0);
    step(90);
    EXPECT_FLOAT_EQ(title->position().y, layoutY - 200);
}

TEST_F(MainSceneTest, TheLevelEndPanelsMenuButtonOpensOnTheLevelSelect) {
    DataUtil::bIsGameMenu = true;
    launch();
    engine::Node* title = findAll<MainScene>(root()).front()->m_pSpriteTitle;
    const float layoutY = title->position().y;
    // As many frames as the drop needs in the test above, so a title that was going to drop would
    // have done so by now.
    step(91);
    // The flag works once: opening the menu uses it up, so a later menu starts on the title again.
    EXPECT_FALSE(DataUtil::bIsGameMenu);
    EXPECT_EQ(menu()->m_iPanelTag, 1);
    EXPECT_FLOAT_EQ(title->position().y, layoutY); // no drop
    EXPECT_TRUE(find("Panel_Level1"));
}

TEST_F(MainSceneTest, ALevelTileStartsItsLevelAndALockedOneDoesNothing) {
    store().setIntegerForKey("reccord_level", 2);
    launch();
    tap("Button_Play");
    // The locked tile comes first, because a tap on an open one replaces the menu and its tiles.
    // With record 2, level 3 is the first locked one.
    tap("Panel_Level3");
    step();
    EXPECT_EQ(DataUtil::iCurrentLevelId, 0);
    EXPECT_TRUE(findAll<GameScene>(root()).empty());
    tap("Panel_Level2");
    step();
    EXPECT_EQ(DataUtil::iCurrentLevelId, 2);
    EXPECT_EQ(findAll<GameScene>(root()).size(), 1u);
    EXPECT_TRUE(findAll<MainScene>(root()).empty());
}

TEST_F(MainSceneTest, TheBackKeyOpensTheExitDialogOnceFromTheMenu) {
    launch();
    step();
    tap("Button_Play");
    // From the level select the back key only returns to the title menu; it takes another press
    // there to open the dialog.
    releaseKey(KeyCode::Escape);
    EXPECT_EQ(menu()->m_iPanelTag, 0);
    EXPECT_TRUE(findAll<ExitScene>(root()).empty());

    host_.clear();
    for (KeyCode ignored : {KeyCode::A, KeyCode::Space, KeyCode::Menu, KeyCode::Return}) {
        releaseKey(ignored);
    }
    EXPECT_TRUE(findAll<ExitScene>(root()).empty());
    // Each key opens the dialog and then closes it, which leaves the menu as the next key needs
    // it. Clearing the host calls each time lets the check demand exactly one call per opening.
    for (KeyCode back : {KeyCode::Escape, KeyCode::Backspace, KeyCode::PadB, KeyCode::PadBack}) {
        SCOPED_TRACE(static_cast<int>(back));
        host_.clear();
        releaseKey(back);
        EXPECT_EQ(findAll<ExitScene>(root()).size(), 1u);
        EXPECT_TRUE(DataUtil::bIsShowExitDialog);
        EXPECT_EQ(host_, std::vector<std::string>{"androidPlatfrom 6"});
        // Back once more answers the dialog with "stay".
        releaseKey(back);
        EXPECT_TRUE(findAll<ExitScene>(root()).empty());
        EXPECT_FALSE(DataUtil::bIsShowExitDialog);
        EXPECT_FALSE(engine::Director::instance().hasEnded());
    }
}

TEST_F(MainSceneTest, TheSoundSwitchStopsAndRestartsTheMusic) {
    launch();
    step();
    auto* button = find<engine::ui::Button>("Button_Sound");
    EXPECT_EQ(button->normalImage(), "sound_on.png");
    tap("Button_Sound");
    EXPECT_EQ(button->normalImage(), "sound_off.png");
    // The stored value is true when sound is off, the reverse of what its name suggests.
    EXPECT_TRUE(store().getBoolForKey("sound_switch"));
    EXPECT_EQ(audio_->musicState(), engine::RecordingAudioBackend::MusicState::Stopped);

    // Remembers where the second tap's calls begin, so the music started at launch is not counted
    // again.
    const std::size_t before = audio_->calls().size();
    tap("Button_Sound");
    EXPECT_EQ(button->normalImage(), "sound_on.png");
    EXPECT_FALSE(store().getBoolForKey("sound_switch"));
    std::vector<std::string> played;
    for (std::size_t i = before; i < audio_->calls().size(); ++i) {
        const AudioCall& call = audio_->calls()[i];
        if (call.kind == AudioCall::Kind::PlayEffect || call.kind == AudioCall::Kind::PlayMusic) {
            played.push_back(engine::audioCallKindName(call.kind) + std::string(" ") + call.file +
                             (call.loop ? " loop" : ""));
        }
    }
    // The order matters: the tap that turns sound on is itself heard, and the music follows,
    // looping.
    EXPECT_EQ(played, (std::vector<std::string>{"playEffect sound/button.mp3",
                                                "playMusic sound/bg.mp3 loop"}));

    // A muted player's next menu shows the switch off.
    tap("Button_Sound");
    engine::Director::instance().replaceScene(MainScene::createScene());
    step();
    // Looks the button up again, because the earlier pointer belongs to the scene just replaced.
    EXPECT_EQ(find<engine::ui::Button>("Button_Sound")->normalImage(), "sound_off.png");
}

TEST_F(MainSceneTest, TheRunsOneTimeWorkHappensOnTheFirstMenuOnly) {
    launch();
    step();
    engine::Director::instance().replaceScene(MainScene::createScene());
    step();
    engine::Director::instance().replaceScene(MainScene::createScene());
    step();
    // The failure line is logged only when the request ends, so counting before that could miss
    // it.
    waitForDownloads();
    // Three menus have been shown by now: music and download ran once, while host call 5 is made
    // by each menu.
    EXPECT_EQ(musicCalls().size(), 1u);
    EXPECT_EQ(std::count(logs_.begin(), logs_.end(), "response failed"), 1);
    EXPECT_EQ(std::count(host_.begin(), host_.end(), "androidPlatfrom 5"), 3);
}

TEST_F(MainSceneTest, TheRateButtonOpensTheStorePage) {
    launch();
    step();
    // Drops the calls made by launch, so the comparison sees only what the tap sent.
    host_.clear();
    tap("Button_Rate");
    EXPECT_EQ(host_, std::vector<std::string>{"androidPlatfrom 9"});
    EXPECT_EQ(analytics_.back(), "event rate (null)");
}

} // namespace
