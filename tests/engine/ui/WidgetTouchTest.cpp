/*
 * Drives buttons with simulated touches and checks which widget reacts, with which events and
 * which image. Each touch() queues one touch and runs one frame, in which the Director delivers it
 * to the running scene; listeners then append "name:kind" to events. The tests compare that list
 * as a whole, so a missing, extra or misplaced event fails them. Kinds appear as numbers: 0 began,
 * 1 moved, 2 ended, 3 cancelled.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"

using engine::TouchKind;
using engine::Vec2;
using namespace engine::ui;

namespace {

class WidgetTouchTest : public uitest::UiTest {
protected:
    // The base goes first because it writes the sheet that is registered next. The scene must be
    // running before a test adds widgets to it and touches them.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/test.json"));
        scene = runScene();
    }
    // A 100 x 40 button centred at the point, recording its events as "name:kind".
    Button* addButton(engine::Node* parent, const std::string& name, Vec2 at) {
        Button* button = Button::create();
        button->loadTextureNormal("box.png");
        button->loadTexturePressed("box_down.png");
        button->setName(name);
        // A button's anchor is its centre, so one at (200, 100) covers 150..250 by 80..120.
        button->setPosition(at);
        button->addTouchEventListener([this](engine::Ref* sender, TouchKind kind) {
            events.push_back(static_cast<engine::Node*>(sender)->name() + ":" +
                             std::to_string(static_cast<int>(kind)));
        });
        parent->addChild(button);
        return button;
    }

    engine::Scene* scene = nullptr;
    // Shared by all buttons of a test, so it also shows the order of events between them.
    std::vector<std::string> events;
};

TEST_F(WidgetTouchTest, PressShowsPressedImageAndReleaseInsideEnds) {
    Button* button = addButton(scene, "B", Vec2(200, 100));
    touch(TouchKind::Began, 1, Vec2(160, 90)); // inside the 150..250 x 80..120 box
    EXPECT_EQ(button->shownImage(), "box_down.png");
    touch(TouchKind::Moved, 1, Vec2(170, 95));
    touch(TouchKind::Ended, 1, Vec2(170, 95));
    EXPECT_EQ(events, (std::vector<std::string>{"B:0", "B:1", "B:2"}));
    EXPECT_EQ(button->shownImage(), "box.png");
}

// The button keeps its touch after the finger leaves: the move outside is still reported, and only
// the place of the lift decides between ended and cancelled.
TEST_F(WidgetTouchTest, SlidingOffAndLiftingCancels) {
    Button* button = addButton(scene, "B", Vec2(200, 100));
    touch(TouchKind::Began, 1, Vec2(200, 100));
    touch(TouchKind::Moved, 1, Vec2(400, 100));
    EXPECT_EQ(button->shownImage(), "box.png"); // the press lets go while off the button
    touch(TouchKind::Ended, 1, Vec2(400, 100));
    EXPECT_EQ(events, (std::vector<std::string>{"B:0", "B:1", "B:3"}));

    // Sliding back on before lifting is a normal end; a system cancel stays a cancel.
    events.clear();
    touch(TouchKind::Began, 2, Vec2(200, 100));
    touch(TouchKind::Moved, 2, Vec2(400, 100));
    touch(TouchKind::Moved, 2, Vec2(210, 100));
    EXPECT_EQ(button->shownImage(), "box_down.png");
    touch(TouchKind::Ended, 2, Vec2(210, 100));
    touch(TouchKind::Began, 3, Vec2(200, 100));
    // Cancelled although the point is on the button: here the kind of touch decides, not the
    // place.
    touch(TouchKind::Cancelled, 3, Vec2(200, 100));
    EXPECT_EQ(events, (std::vector<std::string>{"B:0", "B:1", "B:1", "B:2", "B:0", "B:3"}));
}

TEST_F(WidgetTouchTest, TwoButtonsHeldAtOnceEachFollowTheirOwnTouch) {
    addButton(scene, "Left", Vec2(100, 100));
    addButton(scene, "Jump", Vec2(800, 100));
    touch(TouchKind::Began, 1, Vec2(100, 100));
    touch(TouchKind::Began, 2, Vec2(800, 100));
    touch(TouchKind::Moved, 1, Vec2(105, 100));
    // The second finger lifts first; this must end Jump alone and leave Left held until its own
    // touch ends.
    touch(TouchKind::Ended, 2, Vec2(800, 100));
    touch(TouchKind::Ended, 1, Vec2(105, 100));
    EXPECT_EQ(events, (std::vector<std::string>{"Left:0", "Jump:0", "Left:1", "Jump:2", "Left:2"}));
}

TEST_F(WidgetTouchTest, OnlyShownEnabledTouchableWidgetsClaimTouches) {
    Panel* panel = Panel::create();
    scene->addChild(panel);
    Button* button = addButton(panel, "B", Vec2(200, 100));
    const Vec2 on(200, 100);

    // Each of the three obstacles is undone before the next is set, so every touch is refused for
    // one reason only.
    button->setEnabled(false);
    touch(TouchKind::Began, 1, on);
    touch(TouchKind::Ended, 1, on);
    button->setEnabled(true);
    panel->setVisible(false); // a hidden parent hides its buttons from touches too
    touch(TouchKind::Began, 2, on);
    touch(TouchKind::Ended, 2, on);
    panel->setVisible(true);
    button->setTouchEnabled(false);
    touch(TouchKind::Began, 3, on);
    touch(TouchKind::Ended, 3, on);
    EXPECT_TRUE(events.empty());

    button->setTouchEnabled(true);
    // The same point works once nothing stands in the way, which shows that the silence before was
    // not a missed button.
    touch(TouchKind::Began, 4, on);
    EXPECT_EQ(events, (std::vector<std::string>{"B:0"}));
}

TEST_F(WidgetTouchTest, HitTestIsInWorldSpaceThroughScaledParents) {
    Panel* panel = Panel::create();
    panel->setPosition(300, 200);
    panel->setScale(2);
    scene->addChild(panel);
    // In the panel the button covers 0..100 by 0..40; doubled and moved by (300, 200) that gives
    // the world box.
    Button* button = addButton(panel, "B", Vec2(50, 20)); // world box 300..500 x 200..280
    EXPECT_TRUE(button->hitTest(Vec2(300, 200)));
    EXPECT_TRUE(button->hitTest(Vec2(499, 279)));
    EXPECT_FALSE(button->hitTest(Vec2(299, 240)));
    EXPECT_FALSE(button->hitTest(Vec2(400, 281)));
    // Maps back to (90, 35) in the panel. With the scale ignored the box would end at x 400 and
    // this touch would miss.
    touch(TouchKind::Began, 1, Vec2(480, 270));
    EXPECT_EQ(events, (std::vector<std::string>{"B:0"}));
}

TEST_F(WidgetTouchTest, TopmostWidgetTakesTheTouchAndACallbackMayRemoveItsButton) {
    Button* below = addButton(scene, "Below", Vec2(200, 100));
    Button* above = addButton(scene, "Above", Vec2(200, 100));
    // Both buttons cover the same spot, so the higher z-order alone decides who gets the touch.
    above->setLocalZOrder(1);
    // Replaces the listener set by addButton; were both kept, each event of this button would be
    // listed twice.
    above->addTouchEventListener([&](engine::Ref*, TouchKind kind) {
        events.push_back("Above:" + std::to_string(static_cast<int>(kind)));
        if (kind == TouchKind::Ended) {
            above->removeFromParent(); // an overlay closing itself from its own button
        }
    });
    touch(TouchKind::Began, 1, Vec2(200, 100));
    touch(TouchKind::Ended, 1, Vec2(200, 100));
    // With the upper button gone, the same point now reaches the one below.
    touch(TouchKind::Began, 2, Vec2(200, 100));
    EXPECT_EQ(events, (std::vector<std::string>{"Above:0", "Above:2", "Below:0"}));
    EXPECT_EQ(below->parent(), scene);
}

TEST_F(WidgetTouchTest, OpacityCascadesToChildren) {
    Panel* panel = Panel::create();
    panel->setOpacity(128);
    scene->addChild(panel);
    Button* button = addButton(panel, "B", Vec2(200, 100));
    button->setOpacity(128);
    // Drops what was drawn earlier, so that the list holds the quads of the next frame only.
    renderer.quads.clear();
    engine::Director::instance().mainLoop(1.0f / 60);
    // The panel has no background and draws nothing; the single quad is the button's.
    ASSERT_EQ(renderer.quads.size(), 1u);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(renderer.quads[0].opacity, 64);
}

} // namespace
