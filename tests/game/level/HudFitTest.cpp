// The level's HUD on every window shape the desktop allows: its buttons stay whole on screen
// and no two of them overlap, so a touch is the control's it lands on.
#include "tests/game/fixtures/LevelFixture.h"
#include "tests/game/fixtures/ScreenBoxes.h"

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/ui/Widget.h"

namespace {

using screenboxes::box;
using screenboxes::inside;
using screenboxes::overlaps;

constexpr const char* kButtons[] = {"Button_Pause", "Button_Left", "Button_Right", "Button_Jump"};

class HudFitTest : public LevelFixture {
protected:
    // The frame's size outlives the game: the next test opens at 960 x 540 again.
    void TearDown() override {
        EXPECT_TRUE(game_.resizeFrame(960, 540));
        LevelFixture::TearDown();
    }

    // The level opened in a window of w x h, or opened at 960 x 540 and resized to it.
    void openAt(int w, int h, bool resized) {
        ASSERT_TRUE(game_.resizeFrame(resized ? 960 : w, resized ? 540 : h));
        startLevel(kFlatRows);
        step(30); // the hero has landed
        if (resized) {
            ASSERT_TRUE(game_.resizeFrame(w, h));
            step();
        }
    }

    static engine::Node* widget(const char* name) {
        return level()->m_pPanelMenu->getChildByName(name);
    }
};

TEST_F(HudFitTest, TheButtonsStayWholeAndApartAtEveryWindowShape) {
    const struct {
        int w, h;
        bool roomy; // the layout's own sizes fit: the HUD stands as at 16:9
    } shapes[] = {
        {960, 540, true},   {640, 360, true},   {915, 412, true},  {800, 360, true},
        {2400, 1080, true}, {2560, 1080, true}, {1024, 768, true}, {1920, 400, false},
        {1280, 300, false}, {7680, 120, false}, {412, 915, false}, {200, 4320, false},
        {200, 120, true},
    };
    for (const auto& shape : shapes) {
        for (const bool resized : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << shape.w << " x " << shape.h << (resized ? " resized" : " opened"));
            openAt(shape.w, shape.h, resized);
            const engine::Rect visible = engine::Director::instance().view()->visibleRect();
            std::vector<engine::Rect> boxes;
            for (const char* name : kButtons) {
                boxes.push_back(box(widget(name)));
                EXPECT_TRUE(inside(boxes.back(), visible)) << name << " cut off";
                EXPECT_EQ(widget(name)->scaleX() == 1.0f, shape.roomy) << name;
            }
            for (std::size_t a = 0; a < boxes.size(); ++a) {
                for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                    EXPECT_FALSE(overlaps(boxes[a], boxes[b]))
                        << kButtons[a] << " on " << kButtons[b];
                }
            }
            // The plates stay off the buttons too, and on screen.
            for (const char* name : {"Image_LivePlate", "Image_LevelPlate"}) {
                const engine::Rect plate = box(widget(name));
                EXPECT_TRUE(inside(plate, visible)) << name << " cut off";
                for (std::size_t b = 0; b < boxes.size(); ++b) {
                    EXPECT_FALSE(overlaps(plate, boxes[b])) << name << " on " << kButtons[b];
                }
            }
        }
    }
}

// On a 1920 x 400 window the pause button stood over the jump button, which took its touch.
TEST_F(HudFitTest, ATouchOnPauseOnAWideWindowPausesAndDoesNotJump) {
    openAt(1920, 400, false);
    const engine::Rect pause = box(widget("Button_Pause"));
    // Its lower left corner, where the jump button lay.
    const engine::Vec2 at(pause.minX() + 4, pause.minY() + 4);
    engine::Director::instance().queueTouch(engine::TouchKind::Began, 1, at);
    step();
    EXPECT_FALSE(hero()->m_bIsJumping);
    engine::Director::instance().queueTouch(engine::TouchKind::Ended, 1, at);
    step(20);
    EXPECT_FALSE(hero()->m_bIsJumping);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(level()->isPausedByPanel());
}

} // namespace
