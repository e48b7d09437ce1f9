/*
 * Opens the panel that covers a completed, failed or paused level and checks what it stores,
 * shows, plays and asks of the host. Each case starts a level, seeds the stored values and scores,
 * and only then calls open(), because opening the panel is what reads and updates them. Buttons
 * and keys are driven by short scripts followed by one step. Cases in a table share one process,
 * so each ends by resetting the director and, where it matters, the recorded sounds or the flags
 * that outlive a scene.
 */
#include "tests/game/fixtures/LevelFixture.h"

#include "engine/core/Director.h"
#include "engine/ui/ImageView.h"
#include "game/menus/MainScene.h"
#include "game/menus/RateScene.h"
#include "game/services/ReadFileUtil.h"

namespace {

// Seven rows of twelve characters. Scores and totals are set by hand in the tests, so no result
// hangs on how this layout is played.
const std::vector<std::string> kLevel = {
    "............", "............", "............", "............",
    "............", ".H..........", "############",
};

class OverSceneTest : public LevelFixture {
protected:
    // Opens the panel of that kind over a fresh level, as the level screen does.
    OverScene* open(OverSceneType kind) {
        OverScene* over = engine::create<OverScene>();
        // A non-fatal check, since a fatal one cannot be used in a function that returns a value.
        EXPECT_TRUE(over->init(static_cast<int>(kind)));
        level()->addChild(over, 1);
        return over;
    }
    // Entries are in level order from index 0, so level 3 is entry 2; storedStars makes the same
    // shift.
    static void storeStars(const std::vector<int>& stars) {
        engine::ValueVector values;
        for (int s : stars) {
            values.emplace_back(s);
        }
        ReadFileUtil::setValueVectorForKey("level_star", values);
    }
    static int storedStars(int level) {
        return ReadFileUtil::getValueVectorByKey("level_star").at(level - 1).asInt();
    }
    // The argument is the size of host_ noted earlier, and the result is a copy of what was added
    // since. With nothing added it is empty.
    std::vector<std::string> requestsAfter(std::size_t from) const {
        return {host_.begin() + static_cast<std::ptrdiff_t>(from), host_.end()};
    }
};

TEST_F(OverSceneTest, StarRatingIsStrictAboveEachThreshold) {
    // 81, 54 and 27 % of 100 are exact in double, so those rows sit on the threshold itself;
    // 0.81 x 10000 is a hair above 8100.
    const struct {
        int score, total, stars;
    } cases[] = {
        {81, 100, 2},     {82, 100, 3},     {80, 100, 2},     {79, 100, 2},
        {54, 100, 1},     {55, 100, 2},     {27, 100, 0},     {28, 100, 1},
        {8100, 10000, 2}, {8200, 10000, 3}, {2700, 10000, 0}, {2800, 10000, 1},
        {5400, 10000, 1}, {5500, 10000, 2}, {0, 0, 0},        {100, 100, 3},
    };
    for (const auto& c : cases) {
        // The limits are 81, 54 and 27 percent: 54 of 100 gives one star and 55 gives two. The row
        // 0 of 0 wants no stars, so a zero total has to be coped with.
        EXPECT_EQ(OverScene::starRating(c.score, c.total), c.stars) << c.score << "/" << c.total;
    }
}

TEST_F(OverSceneTest, CompletionUnlocksAndKeepsTheBestStars) {
    const struct {
        // The stored stars and the lit ones differ on a poorer replay: 100 of 300 is 33 percent,
        // one star, so one is lit while the stored 3 stays.
        int level, recordBefore, starsBefore, score, total;
        int recordAfter, starsAfter, lit;
    } cases[] = {
        {3, 2, 0, 300, 300, 4, 3, 3},    // first pass: unlocks 4, three stars
        {3, 7, 3, 100, 300, 7, 3, 1},    // replay: nothing lowered, this run's one star shown
        {5, 5, 1, 200, 300, 6, 2, 2},    // a better rating raises the entry
        {10, 10, 0, 300, 300, 10, 3, 3}, // the last level unlocks nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " record " << c.recordBefore);
        startLevel(kLevel, c.level);
        store().setIntegerForKey("reccord_level", c.recordBefore);
        std::vector<int> stars(10, 0);
        stars[static_cast<std::size_t>(c.level - 1)] = c.starsBefore;
        storeStars(stars);
        DataUtil::iCurrentScore = c.score;
        DataUtil::iTotalCoin = c.total;
        // Opening the completion panel does the recording, so the record, stars, score and total
        // must all be in place by now.
        OverScene* over = open(OverSceneType::Complete);
        EXPECT_EQ(store().getIntegerForKey("reccord_level"), c.recordAfter);
        EXPECT_EQ(storedStars(c.level), c.starsAfter);
        engine::Node* panel = over->m_pCurrentPanel;
        ASSERT_EQ(panel->name(), "Panel_Complete");
        for (int i = 1; i <= 3; ++i) {
            auto* image = dynamic_cast<engine::ui::ImageView*>(
                panel->getChildByName("Image_Star" + std::to_string(i)));
            ASSERT_NE(image, nullptr);
            // Compares two truths, so it checks unlit stars as well: with one star lit, the first
            // image must be star.png and the other two must not.
            EXPECT_EQ(image->textureName() == "star.png", i <= c.lit) << "star " << i;
        }
        EXPECT_EQ(played("sound/win.mp3"), 1);
        // Takes the finished level away before the next case starts its own. Clearing the calls
        // lets the count of the win sound begin at zero again.
        engine::Director::instance().reset();
        audio_->clearCalls();
    }
}

// A prefs.json from an older or hand-edited copy: whatever the stored value's type or shape,
// the next three-star finish of level 3 is stored and reads back, with ten entries.
TEST_F(OverSceneTest, AWronglyTypedStoreStillRecordsTheNextFinish) {
    const struct {
        const char* prefs;
        // The whole stored text, with a bar after every entry. Short lists are filled up with
        // zeros, and the row with eleven entries keeps its eleventh.
        const char* starsAfter;
        // Finishing level 3 unlocks 4. A stored 1e10 reads as the largest int, which is above 4
        // and so stays; -1e10 is below and gives way to 4.
        int recordAfter;
    } cases[] = {
        {R"({"level_star":3})", "0|0|3|0|0|0|0|0|0|0|", 4},
        {R"({"level_star":""})", "0|0|3|0|0|0|0|0|0|0|", 4},
        {R"({"level_star":[1,2,3]})", "0|0|3|0|0|0|0|0|0|0|", 4},
        {R"({"level_star":"1|2|"})", "1|2|3|0|0|0|0|0|0|0|", 4},
        {R"({"level_star":"1|2|0|1|0|0|0|0|0|0|2|","reccord_level":"4"})", "1|2|3|1|0|0|0|0|0|0|2|",
         4},
        {R"({"reccord_level":1e10})", "0|0|3|0|0|0|0|0|0|0|", 2147483647},
        {R"({"reccord_level":-1e10,"level_star":true})", "0|0|3|0|0|0|0|0|0|0|", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefs);
        startLevel(kLevel, 3);
        // Written behind the store's back, so reload() is needed before the panel can see it. The
        // temporary stream has closed the file by then.
        std::ofstream(game_.dir() + "prefs.json", std::ios::trunc) << c.prefs;
        store().reload();
        DataUtil::iCurrentScore = 300;
        DataUtil::iTotalCoin = 300;
        open(OverSceneType::Complete);
        EXPECT_EQ(store().getStringForKey("level_star"), c.starsAfter);
        EXPECT_EQ(store().getIntegerForKey("reccord_level"), c.recordAfter);
        engine::Director::instance().reset();
    }
}

TEST_F(OverSceneTest, CountersStopAtTheEndOfTheIntRange) {
    startLevel(kLevel);
    // One below the largest int: the first opening reaches the limit and the second must leave it
    // there, not wrap to a negative number.
    store().setIntegerForKey("game_count", 2147483646);
    open(OverSceneType::Failed);
    open(OverSceneType::Failed);
    EXPECT_EQ(store().getIntegerForKey("game_count"), 2147483647);
    store().setIntegerForKey("total_coins", 2147483000);
    // The plain sum would be 2147484000, which is past 2147483647, so the stored value stops at
    // the limit.
    DataUtil::addToStoredInt("total_coins", 1000);
    EXPECT_EQ(store().getIntegerForKey("total_coins"), 2147483647);
}

TEST_F(OverSceneTest, EachKindShowsItsOwnPanel) {
    const struct {
        OverSceneType kind;
        const char* shown;
        const char* sound;
    } cases[] = {
        {OverSceneType::Complete, "Panel_Complete", "sound/win.mp3"},
        {OverSceneType::Failed, "Panel_Failed", "sound/dead.mp3"},
        {OverSceneType::Pause, "Panel_Pause", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        startLevel(kLevel);
        OverScene* over = open(c.kind);
        EXPECT_EQ(over->m_pCurrentPanel->name(), c.shown);
        for (const char* name : {"Panel_Complete", "Panel_Failed", "Panel_Pause"}) {
            // Checks all three panels each time, so exactly the expected one may be visible. The
            // std::string makes this a comparison of text, not of pointers.
            EXPECT_EQ(over->m_pPanelMenu->getChildByName(name)->isVisible(),
                      std::string(name) == c.shown)
                << name;
        }
        EXPECT_EQ(sounds().size(), c.sound ? 1u : 0u);
        engine::Director::instance().reset();
        audio_->clearCalls();
    }
    // The three openings add up across the cases, as the director's reset leaves the store alone.
    // The pause panel counts like the others.
    EXPECT_EQ(store().getIntegerForKey("game_count"), 3);
}

TEST_F(OverSceneTest, TheGameCountPicksTheRequestsAfterTheGame) {
    // No promoted apps are saved, so the strip asks for the banner (code 4) instead.
    const struct {
        int countBefore;
        bool clickRate;
        // The count after opening decides. At 3, a multiple of three, the rate dialog comes if
        // show_rate is 1 and the player has not rated; with show_rate 0 and start 1 it is request
        // 6. At 4, admob 2 divides the count and gives request 3, while start 2 is not looked at.
        // At 5, admob 3 does not divide it, leaving the strip's request alone.
        int showRate, admob, start;
        bool rateDialog;
        std::vector<std::string> codes;
    } cases[] = {
        {2, false, 1, 2, 2, true, {"androidPlatfrom 4"}}, // rate, strip, banner dropped
        {2, true, 1, 2, 5, false, {"androidPlatfrom 4"}}, // rated already: the strip
        {2, false, 0, 2, 1, false, {"androidPlatfrom 6", "androidPlatfrom 4"}},
        {3, false, 1, 2, 2, false, {"androidPlatfrom 3", "androidPlatfrom 4"}},
        {4, false, 1, 0, 0, false, {"androidPlatfrom 3", "androidPlatfrom 4"}}, // 0 acts as 1
        {4, false, 1, 3, 3, false, {"androidPlatfrom 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.countBefore << " admob " << c.admob);
        startLevel(kLevel);
        store().setIntegerForKey("game_count", c.countBefore);
        store().setBoolForKey("click_rate", c.clickRate);
        store().setIntegerForKey("show_rate", c.showRate);
        store().setIntegerForKey("admob", c.admob);
        store().setIntegerForKey("start", c.start);
        // Noted after startLevel, so requests made while the level starts are not counted as the
        // panel's.
        const std::size_t before = host_.size();
        OverScene* over = open(OverSceneType::Failed);
        EXPECT_EQ(store().getIntegerForKey("game_count"), c.countBefore + 1);
        bool rate = false;
        for (engine::Node* child : over->children()) {
            rate = rate || dynamic_cast<RateScene*>(child) != nullptr;
        }
        EXPECT_EQ(rate, c.rateDialog);
        std::vector<std::string> codes;
        for (const std::string& request : requestsAfter(before)) {
            codes.push_back(request);
        }
        EXPECT_EQ(codes, c.codes);
        engine::Director::instance().reset();
        // A static flag that outlives the scene, cleared so that the next case's strip starts from
        // the same state.
        DataUtil::bIsShowBanner = false;
    }
}

TEST_F(OverSceneTest, NextWrapsFromTenToOneAndRestartKeepsTheLevel) {
    const struct {
        const char* button;
        int levelBefore, levelAfter;
    } cases[] = {{"Button_Next", 10, 1}, {"Button_Next", 4, 5}, {"Button_Restart", 6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        startLevel(kLevel, c.levelBefore);
        step(30);
        // Kept only to compare addresses; the tap replaces the scene, so it must not be used
        // afterwards.
        GameScene* old = level();
        open(OverSceneType::Complete);
        // Set by hand because open() adds the panel directly. The button has to clear it, or the
        // new level would start with a dialog marked as showing.
        DataUtil::bIsShowDialog = true;
        script(std::string("0 tap ") + c.button + "\n");
        step();
        EXPECT_NE(level(), old);
        // Next after level 10 gives 1 and after 4 gives 5; restart at 6 stays at 6.
        EXPECT_EQ(DataUtil::iCurrentLevelId, c.levelAfter);
        EXPECT_FALSE(DataUtil::bIsShowDialog);
        EXPECT_EQ(panel(), nullptr);
        EXPECT_EQ(level()->m_pTextLevel->getString(), "Lv: " + std::to_string(c.levelAfter));
        engine::Director::instance().reset();
    }
}

TEST_F(OverSceneTest, MenuOpensTheMainMenuOnItsLevelSelect) {
    startLevel(kLevel);
    open(OverSceneType::Failed);
    DataUtil::bIsShowDialog = true;
    script("0 tap Button_Menu\n");
    step();
    engine::Scene* scene = engine::Director::instance().runningScene();
    // front() on an empty list is undefined, so this stops the test first.
    ASSERT_FALSE(scene->children().empty());
    auto* menu = dynamic_cast<MainScene*>(scene->children().front());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_iPanelTag, 1);
    EXPECT_FALSE(DataUtil::bIsGameMenu); // the menu took it
    EXPECT_FALSE(DataUtil::bIsShowDialog);
}

TEST_F(OverSceneTest, TheBackKeyClosesTheRateDialogThenResumesOrLeavesForTheMenu) {
    const struct {
        OverSceneType kind;
        bool toMenu;
    } cases[] = {
        {OverSceneType::Complete, true},
        {OverSceneType::Failed, true},
        {OverSceneType::Pause, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        startLevel(kLevel);
        step(30);
        // Set again in each case, because the opening before has already raised it to 3.
        store().setIntegerForKey("game_count", 2); // the third opening offers the rate dialog
        store().setIntegerForKey("show_rate", 1);
        OverScene* over = open(c.kind);
        DataUtil::bIsShowDialog = true;
        const auto rateDialogs = [over] {
            return std::count_if(over->children().begin(), over->children().end(),
                                 [](engine::Node* n) { return dynamic_cast<RateScene*>(n); });
        };
        ASSERT_EQ(rateDialogs(), 1);
        // Press and release both fall in frame 0, so one step delivers the whole key stroke. Each
        // new script counts from frame 0 again.
        script("0 key 6 down\n0 key 6 up\n");
        step();
        // The first stroke goes to the rate dialog alone; the panel beneath must still be the same
        // object.
        EXPECT_EQ(rateDialogs(), 0);
        ASSERT_EQ(panel(), over);

        script("0 key 6 down\n0 key 6 up\n");
        step();
        engine::Scene* scene = engine::Director::instance().runningScene();
        // After a resume the level is still running, so the cast gives null and the else branch
        // checks that the panel is gone.
        auto* menu = dynamic_cast<MainScene*>(scene->children().front());
        EXPECT_EQ(menu != nullptr, c.toMenu);
        if (menu) {
            EXPECT_EQ(menu->m_iPanelTag, 1);
        } else {
            EXPECT_EQ(panel(), nullptr);
        }
        EXPECT_FALSE(DataUtil::bIsShowDialog);
        // One button sound for each of the two strokes, whichever way the second one leads.
        EXPECT_EQ(played("sound/button.mp3"), 2);
        engine::Director::instance().reset();
        audio_->clearCalls();
    }
}

} // namespace
