// The promoted-apps strip over the level-end panel shares the screen's foot with the rate
// dialog: on every screen shape, and at every moment of the icons' animations, the dialog's
// buttons must stay whole and free.
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "game/level/GameScene.h"
#include "game/menus/OptionsScene.h"
#include "game/menus/OverScene.h"
#include "game/menus/RateScene.h"

#include "tests/game/fixtures/MenuFixture.h"
#include "tests/game/fixtures/ScreenBoxes.h"

namespace {

using screenboxes::box;
using screenboxes::overlaps;

class StripRoomTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // A full row: pulsing icons at both ends (they widen the row at their peak), hops
        // and a fade between them.
        writeFile("ad.json", R"([0,["com.a","a.png",1],["com.b","b.png",3],
            ["com.c","c.png",2],["com.d","d.png",3],["com.e","e.png",1]])");
        for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
            writeIcon(name);
        }
    }

    // The panel of that kind over level 1, on the opening that offers the rate dialog (or,
    // without it, one that shows the strip alone).
    static OverScene* openWithRateDialog(OverSceneType kind, bool rate = true) {
        launch();
        DataUtil::iCurrentLevelId = 1;
        engine::Director::instance().replaceScene(GameScene::createScene());
        step();
        store().setIntegerForKey("game_count", rate ? 2 : 0);
        store().setIntegerForKey("show_rate", 1);
        store().setBoolForKey("click_rate", false);
        OverScene* over = engine::create<OverScene>();
        EXPECT_TRUE(over->init(static_cast<int>(kind)));
        root()->children().front()->addChild(over, 1);
        DataUtil::bIsShowDialog = true;
        return over;
    }
};

TEST_F(StripRoomTest, TheRateDialogsButtonsStayWholeAndFreeOfTheStripAtEveryShape) {
    struct Shape {
        int w, h;
        bool phone; // the strip must show there
    };
    const Shape shapes[] = {
        {960, 540, true},   {640, 360, true},   {915, 412, true},
        {800, 360, true},   {2400, 1080, true}, {2560, 1080, true},
        {1024, 768, false}, {1920, 400, false}, {412, 915, false},
    };
    const OverSceneType kinds[] = {OverSceneType::Complete, OverSceneType::Failed,
                                   OverSceneType::Pause};
    for (const Shape& shape : shapes) {
        for (const OverSceneType kind : kinds) {
            for (const bool resized : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << shape.w << " x " << shape.h << " kind " << static_cast<int>(kind)
                             << (resized ? " resized" : " opened"));
                waitForDownloads();
                restart();
                if (!resized) {
                    ASSERT_TRUE(game_.resizeFrame(shape.w, shape.h));
                }
                OverScene* over = openWithRateDialog(kind);
                if (resized) {
                    step(7); // part-way through the animations
                    ASSERT_TRUE(game_.resizeFrame(shape.w, shape.h));
                }
                const std::vector<RateScene*> dialogs = findAll<RateScene>(over);
                ASSERT_EQ(dialogs.size(), 1u);
                const engine::Node* rate = dialogs[0]
                                               ->m_pPanelMenu->getChildByName("Panel_Message")
                                               ->getChildByName("Button_Rate");
                const engine::Node* close = rate->parent()->getChildByName("Button_Close");
                const std::vector<engine::Menu*> strips = findAll<engine::Menu>(over);
                ASSERT_EQ(strips.size(), 1u);
                const bool shown = strips[0]->isVisible();
                if (shape.phone) {
                    EXPECT_TRUE(shown);
                }
                const engine::Rect visible = engine::Director::instance().view()->visibleRect();
                for (int frame = 0; frame < 120; ++frame) { // one round of every animation
                    for (const engine::Node* button : {rate, close}) {
                        const engine::Rect at = box(button);
                        EXPECT_TRUE(visible.contains(at.origin) &&
                                    visible.contains(engine::Vec2(at.maxX(), at.maxY())))
                            << button->name() << " cut off at frame " << frame;
                        for (const engine::MenuItemImage* icon :
                             findAll<engine::MenuItemImage>(strips[0])) {
                            EXPECT_FALSE(shown && overlaps(box(icon), at))
                                << button->name() << " under an icon at frame " << frame;
                        }
                    }
                    for (const engine::MenuItemImage* icon :
                         findAll<engine::MenuItemImage>(strips[0])) {
                        const engine::Rect at = box(icon);
                        EXPECT_FALSE(shown && (at.minX() < visible.minX() + 146 - 0.01f ||
                                               at.maxX() > visible.maxX() - 146 + 0.01f ||
                                               at.minY() < visible.minY() - 0.01f))
                            << "an icon off its room at frame " << frame;
                    }
                    if (HasFailure()) {
                        return; // one frame's report tells it all
                    }
                    step();
                }
                // A touch at the rate button's corner nearest the strip reaches the button.
                const engine::Rect at = box(rate);
                const std::size_t before = host_.size();
                for (const auto touch : {engine::TouchKind::Began, engine::TouchKind::Ended}) {
                    engine::Director::instance().queueTouch(
                        touch, 1, engine::Vec2(at.minX() + 2, at.minY() + 2));
                    step();
                }
                EXPECT_NE(std::find(host_.begin() + static_cast<std::ptrdiff_t>(before),
                                    host_.end(), "androidPlatfrom 9"),
                          host_.end());
                // The panel beneath, uncovered, shows its own buttons whole.
                for (const char* name : {"Button_Menu", "Button_Restart"}) {
                    const engine::Rect button = box(find(name));
                    EXPECT_TRUE(visible.contains(button.origin) &&
                                visible.contains(engine::Vec2(button.maxX(), button.maxY())))
                        << name;
                }
            }
        }
    }
}

// The strip gives up room to the rate dialog's buttons only while the dialog is open: once it
// closes, by either button, the strip stands as over the same panel opened without it.
TEST_F(StripRoomTest, TheStripTakesBackItsRoomWhenTheRateDialogCloses) {
    // Over the Failed panel, the one whose own buttons leave the strip more room than the
    // dialog's do on these phones.
    for (const auto& [w, h] : {std::pair{915, 412}, {800, 360}}) {
        for (const char* answer : {"Button_Close", "Button_Rate"}) {
            SCOPED_TRACE(testing::Message() << w << " x " << h << " " << answer);
            waitForDownloads();
            restart();
            ASSERT_TRUE(game_.resizeFrame(w, h));
            const engine::Node* alone =
                findAll<engine::Menu>(openWithRateDialog(OverSceneType::Failed, false))[0];
            const float scale = alone->scaleX();
            const float y = alone->position().y;

            waitForDownloads();
            restart();
            ASSERT_TRUE(game_.resizeFrame(w, h));
            OverScene* over = openWithRateDialog(OverSceneType::Failed);
            step();
            const engine::Node* strip = findAll<engine::Menu>(over)[0];
            ASSERT_LT(strip->scaleX(), scale); // it made room for the dialog
            tap(answer);
            ASSERT_TRUE(findAll<RateScene>(over).empty());
            EXPECT_FLOAT_EQ(strip->scaleX(), scale);
            EXPECT_FLOAT_EQ(strip->position().y, y);
            EXPECT_TRUE(strip->isVisible());
        }
    }
}

// The level select's lowest tiles stand lower than the play button once the screen is wider
// than 12:5, so the strip moves aside for them when the select opens.
TEST_F(StripRoomTest, OnTheLevelSelectNoIconCoversATile) {
    for (const auto& [w, h] : {std::pair{960, 540}, {915, 412}, {2560, 1080}, {1900, 760}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        waitForDownloads();
        restart();
        ASSERT_TRUE(game_.resizeFrame(w, h));
        launch();
        step();
        tap("Button_Play");
        const std::vector<engine::Menu*> strips = findAll<engine::Menu>(root());
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_TRUE(strips[0]->isVisible()); // all of these have room for it
        std::vector<engine::Rect> tiles;
        for (int level = 1; level <= 10; ++level) {
            tiles.push_back(box(find("Panel_Level" + std::to_string(level))));
        }
        for (int frame = 0; frame < 120; ++frame) {
            for (const engine::MenuItemImage* icon : findAll<engine::MenuItemImage>(strips[0])) {
                for (const engine::Rect& tile : tiles) {
                    ASSERT_FALSE(overlaps(box(icon), tile)) << "at frame " << frame;
                }
            }
            step();
        }
    }
}

// The options panel, a screen laid over the menu or the pause panel, covers the strip: a
// touch where an icon lies beneath it is the panel's, not a store page's.
TEST_F(StripRoomTest, TheOptionsPanelLiesOverTheStrip) {
    for (const bool overPause : {false, true}) {
        SCOPED_TRACE(overPause ? "over the pause panel" : "over the menu");
        waitForDownloads();
        restart();
        if (overPause) {
            openWithRateDialog(OverSceneType::Pause, false);
        } else {
            launch();
        }
        step();
        const std::vector<engine::MenuItemImage*> icons = findAll<engine::MenuItemImage>(root());
        ASSERT_EQ(icons.size(), 5u);
        tap("Button_Options");
        ASSERT_EQ(findAll<OptionsScene>(root()).size(), 1u);
        host_.clear();
        for (const engine::MenuItemImage* icon : icons) {
            tapAt(centre(icon));
        }
        for (const std::string& request : host_) {
            EXPECT_EQ(request.rfind("goAppStore 8", 0), std::string::npos) << request;
        }
    }
}

} // namespace
