#include "game/menus/ExitScene.h"
#include "game/menus/MainScene.h"
#include "game/menus/RateScene.h"

#include "tests/game/fixtures/MenuFixture.h"

namespace {

class DialogTest : public MenuFixture {
protected:
    // The menu with its exit dialog up.
    void openExitDialog() {
        // The launch sends host requests of its own, so the list is emptied last; a test can then
        // compare host_ with exactly what its own taps caused.
        launch();
        step();
        releaseKey(engine::KeyCode::Escape);
        ASSERT_EQ(findAll<ExitScene>(root()).size(), 1u);
        host_.clear();
    }

    // A rate dialog over a plain screen, as the level-end panel opens it.
    static void openRateDialog() {
        engine::Scene* scene = engine::Scene::create();
        RateScene* dialog = engine::create<RateScene>();
        ASSERT_TRUE(dialog);
        scene->addChild(dialog, 1);
        // The step lets the director make this the running scene, which root() and tap() search.
        engine::Director::instance().runWithScene(scene);
        step();
    }
};

TEST_F(DialogTest, YesEndsTheAppAfterTellingAnalyticsAndTheHost) {
    openExitDialog();
    tap("Button_Yes");
    EXPECT_TRUE(engine::Director::instance().hasEnded());
    EXPECT_EQ(host_.back(), "gameEnded");
    EXPECT_EQ(analytics_.back(), "end");
    EXPECT_EQ(audio_->calls().back().file, "sound/button.mp3");
    // The analytics end is written out at once, not on a later frame.
    const std::string lines = [&] {
        std::ifstream in(dir_ + "analytics.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_NE(lines.find("\"call\":\"end\""), std::string::npos);
}

TEST_F(DialogTest, TheThirdButtonOpensTheFirstPromotedAppOrThisGamesPage) {
    struct Case {
        const char* adJson; // nullptr: no file
        std::string request;
    };
    const std::vector<Case> cases = {
        {nullptr, "androidPlatfrom 9"},
        {"[{\"v\":2}]", "androidPlatfrom 9"},
        {"not json", "androidPlatfrom 9"},
        {R"([0,["com.first","a.png",1],["com.second","b.png",2]])", "goAppStore 8 com.first"},
        // An icon name the download refuses costs the app its icon, not its place.
        {R"([0,["com.first","sub/a.png",1],["com.second","a.png",1]])", "goAppStore 8 com.first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adJson ? c.adJson : "no ad.json");
        restart();
        std::filesystem::remove(dir_ + "ad.json");
        if (c.adJson) {
            writeFile("ad.json", c.adJson);
        }
        openExitDialog();
        tap("Button_No");
        EXPECT_EQ(host_, std::vector<std::string>{c.request});
        EXPECT_TRUE(findAll<ExitScene>(root()).empty());
        EXPECT_FALSE(DataUtil::bIsShowExitDialog);
        // And the back key opens it again.
        releaseKey(engine::KeyCode::Escape);
        EXPECT_EQ(findAll<ExitScene>(root()).size(), 1u);
    }
}

TEST_F(DialogTest, RatingIsRememberedAndRewardedOnce) {
    // Closing leaves the 250 coins alone and rating adds 1000. The final 1250 also relies on
    // restart() keeping the store, since the amount is set only once.
    store().setIntegerForKey("total_coins", 250);
    openRateDialog();
    tap("Button_Close");
    EXPECT_TRUE(findAll<RateScene>(root()).empty());
    EXPECT_FALSE(store().getBoolForKey("click_rate"));
    EXPECT_EQ(store().getIntegerForKey("total_coins"), 250);
    EXPECT_TRUE(host_.empty());

    restart();
    openRateDialog();
    tap("Button_Rate");
    EXPECT_TRUE(findAll<RateScene>(root()).empty());
    EXPECT_EQ(host_, std::vector<std::string>{"androidPlatfrom 9"});
    EXPECT_TRUE(store().getBoolForKey("click_rate"));
    EXPECT_EQ(store().getIntegerForKey("total_coins"), 1250);
}

TEST_F(DialogTest, ADialogCoversTheMenuBeneathIt) {
    // tap() picks a widget by the visibility of its parents, not by what covers it, so the touch
    // really goes to the menu button's centre. Uncovered, that button sends a store request, which
    // would show up in the emptied host_.
    openExitDialog();
    // The menu's rate button lies outside the dialog's box but under its full-screen panel.
    tap("Button_Rate");
    EXPECT_TRUE(host_.empty());
}

} // namespace
