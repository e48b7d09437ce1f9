/*
 * Plays whole levels on small text maps and checks how one starts, scrolls, ends and refuses to
 * start. A typical test calls startLevel(), steps 30 frames so that the hero stands on the ground,
 * replaces the input script and then steps until DataUtil::bIsShowDialog turns true. That shared
 * flag is the sign that the level has ended; the panel follows later. Results are read from the
 * level's own fields and from the recorded analytics, host, log and sound lists, so a test that
 * compares before and after must take its snapshot or clear the list first.
 */
#include "tests/game/fixtures/LevelFixture.h"

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "game/menus/MainScene.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <iterator>

namespace {

class LevelEndTest : public LevelFixture {
protected:
    // Steps until the level has ended; the number of frames that took.
    int stepUntilOver(int limit = 600) {
        // If the flag is already set on entry, the loop does not run and the result is 0, so a
        // test that plays several levels has to clear it in between. A level that does not end
        // stops the loop at the limit: 600 frames, or 10 seconds at 60 frames a second.
        int frames = 0;
        while (!DataUtil::bIsShowDialog && frames < limit) {
            step();
            ++frames;
        }
        return frames;
    }
    bool reported(const std::string& call) const {
        // The whole recorded string must match, level number included: "finishLevel 3" is not
        // found by asking for "finishLevel 1".
        return std::find(analytics_.begin(), analytics_.end(), call) != analytics_.end();
    }
};

// 12 cells (768 pixels) wide: the level completes once x exceeds 648.
const std::vector<std::string> kShort = {
    "............", "............", "............", "............",
    "............", ".H..........", "############", "############",
};

TEST_F(LevelEndTest, SetUpResetsPlayStateAndReportsTheLevel) {
    // The three values set here differ from the ones expected after the start, so the checks fail
    // if the level start leaves any of them alone.
    DataUtil::iCurrentScore = 700;
    DataUtil::iCurrentBlood = 0;
    DataUtil::iHeroBodyType = 2;
    startLevel(kShort, 7);
    EXPECT_EQ(DataUtil::iCurrentScore, 0);
    EXPECT_EQ(DataUtil::iCurrentBlood, 1);
    EXPECT_EQ(DataUtil::iHeroBodyType, 1);
    EXPECT_EQ(DataUtil::iTotalCoin, 0);
    // 12 columns and 8 rows of 64 pixels give 768 x 512.
    EXPECT_EQ(level()->m_fMapWidth, 768);
    EXPECT_EQ(level()->m_mapPixelSize, engine::Size(768, 512));
    EXPECT_EQ(level()->m_heroScreenPos, engine::Vec2(380, 270));
    EXPECT_EQ(level()->m_pTextLive->getString(), "X 1");
    EXPECT_EQ(level()->m_pTextLevel->getString(), "Lv: 7");
    EXPECT_EQ(hero()->parent(), level()->m_pMapNode);
    EXPECT_EQ(hero()->localZOrder(), 3);
    EXPECT_EQ(map()->localZOrder(), 2);
    EXPECT_EQ(level()->m_pPanelMenu->localZOrder(), 2);
    // The level start, then the banner request with its own analytics event.
    ASSERT_GE(analytics_.size(), 2u);
    EXPECT_EQ(analytics_[analytics_.size() - 2], "startLevel 7");
    EXPECT_EQ(analytics_.back(), "event type 5");
    EXPECT_EQ(host_.back(), "androidPlatfrom 5");
}

// A restart onto a map that cannot be played: back on the menu's level select, not an
// empty screen, and never with the earlier level's hero.
TEST_F(LevelEndTest, AMapThatCannotBePlayedReturnsToTheMainMenu) {
    const std::string noHero = writeMap({"....", "####"}, "nohero.tmx");
    const std::string noWater = game_.dir() + "nowater.tmx";
    {
        std::ifstream in(noHero);
        std::string xml((std::istreambuf_iterator<char>(in)), {});
        // The 12 characters replaced are the attribute name="water", quotes included. The copy
        // comes from the map without a hero marker, so it has both faults, and the expected log
        // text must come from the missing layer.
        xml.replace(xml.find("name=\"water\""), 12, "name=\"lake\"");
        std::ofstream(noWater) << xml;
    }
    const std::string broken = game_.dir() + "broken.tmx";
    // The tag is left unclosed, so parsing fails before the bad tile width can matter. The
    // temporary stream closes at the end of the statement, which puts the text on disk before the
    // map is played.
    std::ofstream(broken) << "<map width=\"4\" height=\"2\" tilewidth=\"nan\"";
    const std::pair<std::string, std::string> cases[] = {
        {noHero, "nohero.tmx"},
        {noWater, "no layer named \"water\""},
        {broken, "broken.tmx: not valid XML"},
        {game_.dir() + "missing.tmx", "missing.tmx: map file not found"},
    };
    const std::string good = writeMap(kShort, "good.tmx");
    DataUtil::iCurrentLevelId = 4;
    const auto play = [&](const std::string& file) {
        GameScene::setMapFile(file);
        engine::Director::instance().replaceScene(GameScene::createScene());
        // The replaced scene is examined after one frame of the main loop, so level() and
        // runningScene() then refer to the new one.
        step();
    };
    // An empty scene runs first, so that play() has something to replace in the first case too.
    engine::Director::instance().runWithScene(engine::Scene::create());
    for (const auto& [file, fault] : cases) {
        SCOPED_TRACE(file);
        // A playable level goes first in each case to put a hero in place; without it the final
        // check for a null hero would prove nothing about the earlier level's hero.
        play(good);
        ASSERT_NE(level(), nullptr);
        // Cleared after the good level, so that the lines found below come from the failing map.
        logs_.clear();
        play(file);
        engine::Scene* scene = engine::Director::instance().runningScene();
        ASSERT_FALSE(scene->children().empty());
        auto* menu = dynamic_cast<MainScene*>(scene->children().front());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->m_iPanelTag, 1);
        const auto logged = [&](const std::string& text) {
            // A substring search, because the expected texts leave out the directory in front of
            // the file name.
            return std::any_of(logs_.begin(), logs_.end(), [&](const std::string& line) {
                return line.find(text) != std::string::npos;
            });
        };
        EXPECT_TRUE(logged(fault));
        EXPECT_TRUE(logged("GameScene: level 4 cannot be shown; back to the main menu"));
        EXPECT_EQ(hero(), nullptr);
    }
}

// The 0.3 s before the panel are 18 frames, the one that ended the level included.
TEST_F(LevelEndTest, PassingWidthLess120CompletesAndThePanelOpens18FramesLater) {
    startLevel(kShort, 3);
    step(30);
    // Script frames count from the level start and 30 have been stepped, so the press falls on the
    // very next frame.
    script("30 press right\n");
    stepUntilOver();
    const float x = hero()->position().x;
    EXPECT_GT(x, 648);
    // Taking back one frame's move must land at or before 648, which shows that the level ended on
    // the first frame past the limit and not some frames later.
    EXPECT_LE(x - (level()->m_fHeroSpeedX + level()->m_fBoostSpeed), 648);
    EXPECT_TRUE(reported("finishLevel 3"));
    EXPECT_FALSE(reported("failLevel 3"));
    EXPECT_NE(hero()->getHeroState(), HeroDirection::Dead);
    // The frame that ended the level is number 1, so 16 more make 17 and the panel must still be
    // absent; the next step is number 18, 0.3 s at 60 frames a second.
    step(16);
    EXPECT_EQ(panel(), nullptr);
    step();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->m_pCurrentPanel->name(), "Panel_Complete");
    // The frame step is gone for good: held input moves nothing any more.
    EXPECT_EQ(hero()->position().x, x);
}

// The ground is 4 cells wide, so the hero runs off it at x = 256. The map is 20 cells, 1280
// pixels, and would complete only beyond 1160, which leaves the fall to end the level first.
TEST_F(LevelEndTest, FallingToMinus5FailsWithTheDeathPose) {
    startLevel({
        "....................",
        "....................",
        "....................",
        "....................",
        "....................",
        ".H..................",
        "####................",
        "####................",
    });
    step(30);
    script("30 press right\n");
    float before = hero()->position().y;
    while (!DataUtil::bIsShowDialog) {
        // Keeps the height from before the frame about to run; after the loop it is the last
        // height at which the level was still going. stepUntilOver() would not give this value.
        before = hero()->position().y;
        step();
        // Bounds the loop, so a level that does not end fails the test instead of hanging it.
        ASSERT_LT(frame(), 400);
    }
    // The death hop has already lifted the hero by its first 5 pixels in that frame.
    EXPECT_GT(before, -5);
    // Taking off the 5 pixels of the hop gives the height that the fall check saw.
    EXPECT_LE(hero()->position().y - 5, -5);
    EXPECT_EQ(hero()->getHeroState(), HeroDirection::Dead);
    EXPECT_TRUE(reported("failLevel 1"));
    step(18);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->m_pCurrentPanel->name(), "Panel_Failed");
    EXPECT_EQ(played("sound/dead.mp3"), 1);
}

TEST_F(LevelEndTest, CompletionWinsOverAFallInTheSameFrame) {
    startLevel(kShort);
    step(30);
    // Past the end and below -5 after this frame's move.
    hero()->setPosition(648 - 1, -4);
    level()->m_fHeroSpeedX = 1.5f;
    level()->m_fHeroSpeedY = -2;
    step();
    EXPECT_TRUE(DataUtil::bIsShowDialog);
    EXPECT_TRUE(reported("finishLevel 1"));
    EXPECT_FALSE(reported("failLevel 1"));
    EXPECT_NE(hero()->getHeroState(), HeroDirection::Dead);
}

TEST_F(LevelEndTest, WaterUnderTheFeetFailsAtOnce) {
    startLevel({
        "............",
        "............",
        "............",
        "............",
        "............",
        ".H..........",
        "#####~~#####",
        "############",
    });
    step(30);
    script("30 press right\n");
    stepUntilOver();
    // The feet probes reach x + 26; the first frame one of them is over the pool's left cell
    // (x from 320) ends the level, before that frame's move.
    const float speed = level()->m_fHeroSpeedX + level()->m_fBoostSpeed;
    // The last frame's move is taken back before adding the probe's reach, since the water check
    // used the position from before that move. One more frame back must lie short of 320, which
    // proves that the first contact ended the level.
    const float probed = hero()->position().x - speed + 26;
    EXPECT_GE(probed, 320);
    EXPECT_LT(probed - speed, 320);
    EXPECT_FLOAT_EQ(hero()->position().y, 128 + 5); // on the ground, plus the death hop's start
    EXPECT_TRUE(reported("failLevel 1"));
    EXPECT_EQ(hero()->getHeroState(), HeroDirection::Dead);
}

TEST_F(LevelEndTest, LosingTheLastLifeFailsAtTheNextStep) {
    startLevel(kShort);
    step(30);
    // Called directly, outside a frame: the hero takes the last life, from 1 to 0, but the level
    // itself notices it in its next update. That is why the dialog flag is still false here.
    hero()->changeForGotEnemy();
    EXPECT_EQ(DataUtil::iCurrentBlood, 0);
    EXPECT_FALSE(DataUtil::bIsShowDialog);
    step();
    EXPECT_TRUE(DataUtil::bIsShowDialog);
    EXPECT_EQ(hero()->getHeroState(), HeroDirection::Dead);
    EXPECT_EQ(level()->m_pTextLive->getString(), "X 0");
    EXPECT_EQ(played("sound/losealife.mp3"), 0);
}

// The world node moves by the screen point (380, 270) minus the followed point, which is the
// hero's position held within the map's limits. For a hero at (1000, 700) the height is held at
// 498, so the world stands at (-620, -228).
TEST_F(LevelEndTest, TheCameraKeepsTheHeroAt380And270WithinTheMapsLimits) {
    // 40 x 12 cells: 2560 x 768 pixels.
    std::vector<std::string> rows(12, std::string(40, '.'));
    rows[9][1] = 'H';
    rows[10] = rows[11] = std::string(40, '#');
    startLevel(rows);
    step(30);
    // Near the left and bottom edges the world does not scroll.
    EXPECT_EQ(level()->m_pMapNode->position(), engine::Vec2(0, 0));
    struct {
        engine::Vec2 hero;
        engine::Vec2 world;
    } cases[] = {
        {{1000, 400}, {380 - 1000, 270 - 400}}, // followed both ways
        {{1000, 700}, {380 - 1000, 270 - 498}}, // top limit: 768 - 270
        {{2500, 128}, {380 - 1980, 0}},         // right limit: 2560 - 480 - 100 (and the end)
    };
    for (const auto& c : cases) {
        hero()->setPosition(c.hero);
        level()->m_fHeroSpeedY = 0; // no move this frame
        // A direct update moves the camera without a full engine frame, so the position just set
        // is not changed by input or by other nodes' updates.
        level()->update(0);
        EXPECT_EQ(level()->m_pMapNode->position(), c.world);
        EXPECT_EQ(GameScene::getMapMaxH(), -c.world.x);
    }
}

// The limits win over the left and bottom edges here, so the world sits at 380 - 60 = 320 and 270
// - 178 = 92, shifted right and up.
TEST_F(LevelEndTest, OnAMapNarrowerThanTheWindowTheRightLimitHoldsInEveryFrame) {
    startLevel({
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        ".H........",
        "##########",
    });
    // 640 x 448: cx = 640 - 480 - 100 = 60 and cy = 448 - 270 = 178, whatever the hero does.
    script("30 press right\n");
    for (int i = 0; i < 60 && !DataUtil::bIsShowDialog; ++i) {
        step();
        EXPECT_EQ(level()->m_pMapNode->position(), engine::Vec2(320, 92));
    }
    // The expected value is the size of the horizontal shift, without its sign: 620 for a world at
    // -620 in the camera test, and 320 for a world at +320 here.
    EXPECT_EQ(GameScene::getMapMaxH(), 320);
}

TEST_F(LevelEndTest, BetweenTheEndAndItsPanelPauseAndBackDoNothing) {
    const struct {
        const char* press;
        const char* release;
    } cases[] = {{"press pause", "release pause"}, {"key 6 down", "key 6 up"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        startLevel(kShort, 2);
        step(30);
        script("30 press right\n");
        stepUntilOver();
        // Requests made up to the end of the level are left out of the count, so that just those
        // around the panel are examined.
        const std::size_t requestsBefore = host_.size();
        // Frame 0 has already passed. For the press to fall between the end and the panel, the
        // overdue commands have to run at the next step.
        script(std::string("0 ") + c.press + "\n0 " + c.release + "\n");
        // 30 frames reach well past the 18 that the panel takes, so a second panel would have had
        // time to appear.
        step(30);
        EXPECT_EQ(panelCount(), 1);
        EXPECT_EQ(panel()->m_pCurrentPanel->name(), "Panel_Complete");
        EXPECT_EQ(store().getIntegerForKey("game_count"), 1);
        // One panel, one full-screen ad.
        const std::vector<std::string> after(host_.begin() + requestsBefore, host_.end());
        EXPECT_EQ(std::count(after.begin(), after.end(), "androidPlatfrom 3"), 1);
        engine::Director::instance().reset();
        // stepUntilOver() returns at once while this flag is set, and game_count must start from 0
        // again to be 1 in the second case.
        DataUtil::bIsShowDialog = false;
        store().setIntegerForKey("game_count", 0);
    }
}

TEST_F(LevelEndTest, ALayoutWithoutAHudWidgetRefusesTheLevel) {
    const std::string layout = testsupport::readFile(BERRY_SOURCE_DIR "/assets/res/GameScene.csb");
    const std::string root = game_.dir() + "layouts/";
    std::filesystem::create_directories(root + "res");
    engine::FileUtils& files = engine::FileUtils::instance();
    std::vector<std::string> roots = files.assetRoots();
    // The new root goes in front, so the damaged layout is found before the real one, while the
    // remaining assets still come from the roots behind it.
    roots.insert(roots.begin(), root);
    files.setAssetRoots(roots);
    GameScene::setMapFile(writeMap(kShort));
    for (const char* widget : {"Button_Pause", "Button_Left", "Button_Right", "Button_Jump",
                               "Text_Live", "Text_Level"}) {
        SCOPED_TRACE(widget);
        // The quotes make the search match a complete name and not part of a longer one.
        const std::string quoted = std::string("\"") + widget + "\"";
        // A fresh copy for each widget, so exactly one name is damaged at a time and the log must
        // name that one.
        std::string broken = layout;
        ASSERT_NE(broken.find(quoted), std::string::npos);
        broken.replace(broken.find(quoted), quoted.size(), "\"Renamed\"");
        std::ofstream(root + "res/GameScene.csb") << broken;
        logs_.clear();
        EXPECT_EQ(GameScene::create(), nullptr);
        EXPECT_NE(
            std::find(logs_.begin(), logs_.end(),
                      "res/GameScene.csb: no usable widget " + quoted + " under \"Panel_Menu\""),
            logs_.end());
    }
}

} // namespace
