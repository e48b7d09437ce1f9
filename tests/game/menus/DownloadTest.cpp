#include "game/level/GameScene.h"
#include "game/menus/MainScene.h"

#include "engine/base/JsonText.h"
#include "engine/scene/MenuItemImage.h"
#include "game/services/ReadFileUtil.h"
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

// A name is refused only when it would leave the data folder, hide there or replace one of
// the game's own files; a refused name costs its app the icon, not its place in the list.
TEST_F(DownloadTest, AnIconNameIsRefusedOnlyWhenItIsUnsafe) {
    struct Case {
        std::string name;
        bool fetched;
    };
    const std::vector<Case> cases = {
        {"icon@2x.png", true},
        {"\xc3\xad"
         "cone.png",
         true},
        {"app icon (1).jpg", true},
        {"appicon", true},
        {"../x.png", false},
        {"a/b.png", false},
        {".hidden.png", false},
        {std::string("n\0.png", 6), false},
        {"new\nline.png", false},
        {"prefs.json", false},
    };
    server_->put("A/conf.json", "[[2,2,1,0]]");
    server_->put("A/after.png", icon());
    server_->put("x.png", icon());
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::jsonString(c.name));
        restart();
        logs_.clear();
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            if (entry.path().filename().string().rfind("prefs.json", 0) != 0) {
                std::filesystem::remove_all(entry.path());
            }
        }
        if (c.name.find('\0') == std::string::npos) {
            server_->put("A/" + c.name, icon());
        }
        server_->put("A/ad.json", "[0,[\"com.first\"," + engine::jsonString(c.name) +
                                      ",1],[\"com.after\",\"after.png\",1]]");
        launch();
        waitForDownloads();

        // The download: the icon saved under its own name, or nowhere (the store's file
        // stays the store's).
        EXPECT_EQ(testsupport::readFile(dir_ + c.name) == icon(), c.fetched);
        EXPECT_TRUE(std::filesystem::exists(dir_ + "after.png"));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir_).parent_path() / "x.png"));
        const std::string refusal = "ad.json: icon " + engine::jsonString(c.name) + " is ";
        EXPECT_EQ(
            std::count_if(logs_.begin(), logs_.end(),
                          [&](const std::string& line) { return line.rfind(refusal, 0) == 0; }),
            c.fetched ? 0 : 1);

        // The list keeps both apps in their places.
        const std::vector<HttpAdStruct> apps = ReadFileUtil::readAdConfData();
        ASSERT_EQ(apps.size(), 2u);
        EXPECT_EQ(apps[0].sIcon, c.name);

        // The strip shows the first app's icon only when it was fetched.
        engine::Director::instance().replaceScene(MainScene::createScene());
        step();
        std::vector<std::string> expected = {"goAppStore 8 com.after"};
        if (c.fetched) {
            expected.insert(expected.begin(), "goAppStore 8 com.first");
        }
        EXPECT_EQ(stripPackages(), expected);
    }
}

} // namespace
