#include "game/app/HostApi.h"

#include "engine/scene/Animation.h"
#include "game/app/AnimationUtil.h"
#include "game/app/ScreenSnapshot.h"
#include "game/level/GameScene.h"
#include "game/menus/OverSceneType.h"
#include "hosts/desktop/HostActivity.h"

#include "tests/game/fixtures/MenuFixture.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

class HostApiTest : public MenuFixture {
protected:
    void TearDown() override {
        HostApi::playLevelMaps();
        MenuFixture::TearDown();
    }

    // The e2e fixture's flat map, its tileset image found from anywhere, with the hero
    // standing in `heroColumn`.
    std::string flatMap(int heroColumn) const {
        std::ifstream in(BERRY_SOURCE_DIR "/tests/e2e/maps/flat.tmx");
        std::string map((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string image = "../../../assets/res/map/tiles.png";
        map.replace(map.find(image), image.size(), BERRY_SOURCE_DIR "/assets/res/map/tiles.png");
        const std::size_t hero = map.find("0,7,0,0");
        map[hero + 2] = '0';
        map[hero + 2 * static_cast<std::size_t>(heroColumn)] = '7';
        return map;
    }

    static float heroX() {
        const ScreenSnapshot screen = ScreenSnapshot::take();
        EXPECT_TRUE(screen.level && screen.level->hero);
        return screen.level && screen.level->hero ? screen.level->hero->position.x : 0;
    }
};

// A host starts a level by number, or on a map of its own, without the menu's first work;
// a level screen that cannot be built leaves the menu's level select.
TEST_F(HostApiTest, StartsALevelByNumberOrOnAMapFile) {
    ASSERT_TRUE(HostApi::startLevel(3));
    EXPECT_FALSE(HostApi::isLevelRunning()) << "swapped in at the next step";
    step();
    ScreenSnapshot screen = ScreenSnapshot::take();
    EXPECT_EQ(screen.scene, "GameScene");
    ASSERT_TRUE(screen.level);
    EXPECT_EQ(screen.level->level, 3);
    EXPECT_TRUE(screen.level->hero);
    ASSERT_TRUE(screen.level->enemies);
    EXPECT_FALSE(screen.level->enemies->empty());
    EXPECT_FALSE(screen.menuPanel);
    // The menu's first work done for it: the animations, their frames found in the sheets.
    for (const AnimationType type :
         {AnimationType::Run, AnimationType::Bird, AnimationType::Star}) {
        const engine::Animation* animation =
            AnimationUtil::getAnimationInstance()->getAnimation(type);
        ASSERT_TRUE(animation) << static_cast<int>(type);
        EXPECT_FALSE(animation->frames().empty()) << static_cast<int>(type);
    }

    writeFile("flat.tmx", flatMap(3));
    ASSERT_TRUE(HostApi::startLevel(5, dir_ + "flat.tmx"));
    step();
    screen = ScreenSnapshot::take();
    ASSERT_TRUE(screen.level && screen.level->enemies);
    EXPECT_EQ(screen.level->level, 5);
    EXPECT_TRUE(screen.level->enemies->empty()) << "level 5's own map has enemies";

    EXPECT_FALSE(HostApi::startLevel(2, dir_ + "missing.tmx"));
    step();
    screen = ScreenSnapshot::take();
    EXPECT_EQ(screen.scene, "MainScene");
    EXPECT_EQ(screen.menuPanel, 1);
    EXPECT_FALSE(screen.level);
    EXPECT_THAT(logs_, testing::Contains(HasSubstr("level 2 cannot be shown")));
}

// A level started over a paused one (a tool's restart) runs: the pause does not carry over.
TEST_F(HostApiTest, AStartedLevelIsNotSuspendedByTheOneItReplaces) {
    launch();
    ASSERT_TRUE(HostApi::startLevel(1));
    step();
    GameScene::pauseRunningLevel();
    step(30);
    ScreenSnapshot screen = ScreenSnapshot::take();
    ASSERT_EQ(screen.overlays.size(), 1u);
    EXPECT_EQ(screen.overlays[0].className, "OverScene");
    EXPECT_EQ(screen.overlays[0].kind, static_cast<int>(OverSceneType::Pause));
    ASSERT_TRUE(screen.level);
    EXPECT_TRUE(screen.level->dialog);

    ASSERT_TRUE(HostApi::startLevel(1));
    step();
    screen = ScreenSnapshot::take();
    EXPECT_TRUE(screen.overlays.empty());
    ASSERT_TRUE(screen.level);
    EXPECT_FALSE(screen.level->dialog);
}

// The map read again restarts the level on it; no level, or a damaged map, changes nothing.
TEST_F(HostApiTest, ReloadingTheMapRestartsTheLevelOnlyOnAMapThatCanBePlayed) {
    launch();
    std::string report;
    EXPECT_FALSE(HostApi::reloadMap(report));
    EXPECT_EQ(report, "no level is running");

    const std::string map = dir_ + "flat.tmx";
    writeFile("flat.tmx", flatMap(1));
    ASSERT_TRUE(HostApi::startLevel(1, map));
    step(2);
    const float before = heroX();

    writeFile("flat.tmx", flatMap(5));
    ASSERT_TRUE(HostApi::reloadMap(report));
    EXPECT_EQ(report, "level 1 restarted on \"" + map + "\"");
    step(2);
    EXPECT_NEAR(heroX() - before, 4 * 64, 1);

    writeFile("flat.tmx", "<map version=\"1.8\" orientation=\"orth");
    const engine::Scene* running = engine::Director::instance().runningScene();
    EXPECT_FALSE(HostApi::reloadMap(report));
    EXPECT_THAT(report, HasSubstr("the map cannot be reloaded: "));
    step();
    EXPECT_EQ(engine::Director::instance().runningScene(), running);
    EXPECT_TRUE(HostApi::isLevelRunning());
}

// Every failed write of the store reaches the host that is set when it fails; the desktop's
// shows it once as a notice.
TEST_F(HostApiTest, TheHostHearsOfEveryWriteThatFails) {
    // prefs.json turned into a folder: nothing can take its place.
    std::filesystem::remove(dir_ + "prefs.json");
    std::filesystem::create_directory(dir_ + "prefs.json");
    store().reload();
    store().setIntegerForKey("total_coins", 5);
    store().setIntegerForKey("total_coins", 6);
    EXPECT_EQ(std::count(host_.begin(), host_.end(), "progressNotSaved Is a directory"), 2);

    desktop::HostActivity activity;
    HostBridge* recorder = PlatfromUtil::host();
    HostApi::setHost(&activity);
    store().setIntegerForKey("total_coins", 7);
    HostApi::setHost(recorder);
    EXPECT_EQ(activity.notice(), "Progress can't be saved: Is a directory");
    EXPECT_EQ(std::count(host_.begin(), host_.end(), "progressNotSaved Is a directory"), 2);
}

} // namespace
