#include "game/level/GameScene.h"
#include "game/menus/MainScene.h"

#include "engine/scene/MenuItemImage.h"
#include "tests/game/services/ConfigServer.h"
#include "tests/support/TempDir.h"

#include "tests/game/fixtures/MenuFixture.h"

namespace {

// The launch's download against a local HTTPS server, seen through the menus it feeds.
class DownloadTest : public WithConfigServer<MenuFixture> {
protected:
    static std::string icon() {
        return testsupport::readFile(BERRY_SOURCE_DIR "/assets/res/promo/icon1.png");
    }

    // The packages of the menu's strip, tapped left to right.
    std::vector<std::string> stripPackages() {
        std::vector<std::string> packages;
        for (engine::MenuItemImage* item : findAll<engine::MenuItemImage>(root())) {
            host_.clear();
            tapAt(centre(item));
            packages.push_back(host_.empty() ? "" : host_.back());
        }
        return packages;
    }
};

TEST_F(DownloadTest, TheNextMenuShowsTheDownloadedAppsAndALaterFailureKeepsThem) {
    server_->put("A/conf.json", "[[4,5,2,1]]");
    server_->put("A/ad.json", R"([0,["com.one","one.png",1],["com.two","two.png",3]])");
    server_->put("A/one.png", icon());
    server_->put("A/two.png", icon());
    launch();
    waitForDownloads();
    EXPECT_EQ(store().getIntegerForKey("admob"), 4);
    EXPECT_EQ(store().getIntegerForKey("start"), 5);
    EXPECT_EQ(store().getIntegerForKey("ad_version"), 2);
    EXPECT_EQ(store().getIntegerForKey("show_rate"), 1);
    // The first menu was built before the icons came.
    EXPECT_TRUE(findAll<engine::MenuItemImage>(root()).empty());
    engine::Director::instance().replaceScene(MainScene::createScene());
    step();
    const std::vector<std::string> expected = {"goAppStore 8 com.one", "goAppStore 8 com.two"};
    EXPECT_EQ(stripPackages(), expected);

    // The next run finds the folder gone: the first run's copies stay in use.
    restart();
    HttpClientUtil::getInstance()->setBaseUrl(server_->url("gone/"));
    launch();
    waitForDownloads();
    step();
    EXPECT_TRUE(logged("response code: 404"));
    EXPECT_EQ(store().getIntegerForKey("admob"), 4);
    EXPECT_EQ(stripPackages(), expected);
}

TEST_F(DownloadTest, AServerThatNeverAnswersDoesNotHoldUpPlay) {
    engine::HttpClient::instance().setTimeout(std::chrono::seconds(5));
    HttpClientUtil::getInstance()->setBaseUrl(server_->url("hang/"));
    launch();
    step();
    tap("Button_Play");
    tap("Panel_Level1");
    step(30);
    EXPECT_EQ(findAll<GameScene>(root()).size(), 1u);
    EXPECT_EQ(engine::HttpClient::instance().pendingCount(), 1u);
    waitForDownloads();
    EXPECT_TRUE(logged("response failed"));
}

} // namespace
