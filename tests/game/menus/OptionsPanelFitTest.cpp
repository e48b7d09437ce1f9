// The options panel on short and narrow screens: drawn smaller where its layout does not fit,
// with every box whole on screen, pressable and reached by the focus ring.
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/ui/Widget.h"
#include "game/app/GameApplication.h"
#include "game/app/OptionsHost.h"
#include "game/level/GameScene.h"
#include "game/menus/FocusRing.h"
#include "game/menus/OptionsScene.h"
#include "game/menus/OverScene.h"

#include "tests/game/fixtures/MenuFixture.h"
#include "tests/game/fixtures/ScreenBoxes.h"

namespace {

using screenboxes::box;
using screenboxes::inside;

class OptionsPanelFitTest : public MenuFixture {
protected:
    // The panel opened over the menu or the pause panel, at w x h or resized to it.
    static OptionsScene* openAt(int w, int h, bool overPause, bool resized,
                                testsupport::HeadlessGame& game) {
        EXPECT_TRUE(game.resizeFrame(resized ? 960 : w, resized ? 540 : h));
        launch();
        step();
        if (overPause) {
            DataUtil::iCurrentLevelId = 1;
            engine::Director::instance().replaceScene(GameScene::createScene());
            step(30);
            tap("Button_Pause");
        }
        tap("Button_Options");
        if (resized) {
            EXPECT_TRUE(game.resizeFrame(w, h));
            step();
        }
        const std::vector<OptionsScene*> panels = findAll<OptionsScene>(root());
        return panels.size() == 1 ? panels[0] : nullptr;
    }
};

TEST_F(OptionsPanelFitTest, EveryBoxIsWholeOnScreenAndPressableAtEveryShape) {
    const struct {
        int w, h;
        bool roomy; // the layout's own scale fits
    } shapes[] = {
        {960, 540, true},  {640, 360, true},    {1024, 768, true},  {915, 412, false},
        {800, 360, false}, {2560, 1080, false}, {1920, 400, false}, {412, 915, false},
    };
    for (const auto& shape : shapes) {
        for (const bool overPause : {false, true}) {
            for (const bool resized : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << shape.w << " x " << shape.h << (overPause ? " over pause" : "")
                             << (resized ? " resized" : " opened"));
                restart();
                OptionsScene* options = openAt(shape.w, shape.h, overPause, resized, game_);
                ASSERT_NE(options, nullptr);
                const engine::Node* panel = options->m_pPanelMenu->getChildByName("Panel_Options");
                EXPECT_EQ(panel->scaleX() == 0.8f, shape.roomy) << panel->scaleX();
                const engine::Rect visible = engine::Director::instance().view()->visibleRect();
                EXPECT_TRUE(inside(box(panel->getChildByName("Text_Title")), visible));
                const std::vector<FocusRing*> rings = findAll<FocusRing>(options);
                ASSERT_EQ(rings.size(), 1u);
                const std::vector<engine::ui::Widget*> buttons = rings[0]->buttons();
                ASSERT_GE(buttons.size(), 8u);
                for (const engine::ui::Widget* button : buttons) {
                    EXPECT_TRUE(inside(box(button), visible)) << button->name() << " cut off";
                }
                // The ring walks the rows of the smaller panel as of the full one.
                ASSERT_EQ(rings[0]->focused()->name(), "Button_MusicUp");
                releaseKey(engine::KeyCode::DownArrow);
                EXPECT_EQ(rings[0]->focused()->name(), "Button_EffectsUp");
                // A touch just inside the corner of a top row's box reaches it, down and up.
                const int music = GameApplication::optionsHost()->options().musicVolume;
                const char* names[] = {"Button_MusicDown", "Button_MusicUp"};
                for (const int by : {-10, 10}) {
                    const engine::Rect at = box(panel->getChildByName(names[by > 0]));
                    tapAt(engine::Vec2(at.maxX() - 1, at.maxY() - 1));
                    EXPECT_EQ(GameApplication::optionsHost()->options().musicVolume,
                              music + std::min(by, 0))
                        << names[by > 0];
                }
                tap("Button_Back");
                EXPECT_TRUE(findAll<OptionsScene>(root()).empty());
                waitForDownloads();
            }
        }
    }
}

} // namespace
