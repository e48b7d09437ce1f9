/*
 * Checks how BaseScene loads a layout, finds Panel_Menu directly under its root and fits it to the
 * visible part of the design area. The layouts are short JSON texts that the tests write to files
 * themselves. Each test sets the window size first, then creates a screen and, where a layout
 * matters, loads it with initWithFile. The outcome is read from the screen's root node, panel and
 * sizes, and from the captured log.
 */
#include "game/app/BaseScene.h"

#include "engine/core/Director.h"
#include "tests/support/AssetFolderTest.h"

#include <gtest/gtest.h>

#include <string>

using engine::Size;
using engine::Vec2;

namespace {

// Adds nothing but the two factories, so the tests see the behaviour of BaseScene itself.
class TestScreen : public BaseScene {
public:
    static TestScreen* create() { return engine::create<TestScreen>(); }
    static engine::Scene* createScene() { return wrapInScene<TestScreen>(); }
};

// A screen that cannot initialise.
class BrokenScreen : public BaseScene {
public:
    static BrokenScreen* create() { return engine::create<BrokenScreen>(); }
    static engine::Scene* createScene() { return wrapInScene<BrokenScreen>(); }
    // The base set-up runs first and the result is false either way, so creation fails on an
    // object that is already partly set up.
    bool init() override { return BaseScene::init() && false; }
};

// Panel_Menu, anchored at its centre in the middle of the design area, holds a button-sized
// panel pinned to its upper right corner and one with no rules.
constexpr const char* kMenuLayout = R"({"root":{"type":"Node","size":[960,540],"children":[
  {"type":"Panel","name":"Panel_Menu","size":[960,540],"anchor":[0.5,0.5],"position":[480,270],
   "children":[
     {"type":"Panel","name":"Corner","size":[80,80],"anchor":[1,1],"position":[950,530],
      "layout":{"right":10,"top":10}},
     {"type":"Panel","name":"Free","size":[80,80],"position":[100,100]}]}]}})";

class BaseSceneTest : public testsupport::AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        write("res/Menu.csb", kMenuLayout);
    }
};

TEST_F(BaseSceneTest, FitsPanelMenuToTheVisibleSizeNotTheWindowSize) {
    // The larger of 1024 / 960 and 768 / 540 sets the scale, about 1.422, and 1024 / 1.422 gives
    // the 720 units that show across.
    setFrame(Size(1024, 768)); // 4:3: the 960 x 540 design area shows 720 x 540 of itself
    TestScreen* screen = TestScreen::create();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_visibleSize, Size(720, 540));
    EXPECT_EQ(screen->m_winSize, Size(960, 540));
    screen->initWithFile("res/Menu.csb");
    ASSERT_NE(screen->m_pRootNode, nullptr);
    EXPECT_EQ(screen->m_pRootNode->parent(), screen);
    ASSERT_NE(screen->m_pPanelMenu, nullptr);
    // The width shrinks from 960 to 720 and the height stays. Corner is anchored at its own upper
    // right and keeps 10 units to the right edge, so its x goes from 950 to 720 - 10 = 710.
    EXPECT_EQ(screen->m_pPanelMenu->contentSize(), Size(720, 540));
    // The panel stays centred, so it now covers exactly what shows: x 120..840.
    const Vec2 low = screen->m_pPanelMenu->convertToWorldSpace(Vec2(0, 0));
    // The panel's centre stays at x 480, so its left edge is at 480 - 720 / 2 = 120.
    EXPECT_EQ(low, Vec2(120, 0));
    EXPECT_EQ(low, engine::Director::instance().visibleOrigin());
    // The pinned child follows the corner; the free one keeps its place in the panel.
    EXPECT_EQ(screen->m_pPanelMenu->getChildByName("Corner")->position(), Vec2(710, 530));
    EXPECT_EQ(screen->m_pPanelMenu->getChildByName("Free")->position(), Vec2(100, 100));
}

TEST_F(BaseSceneTest, ALayoutWithoutADirectPanelMenuIsShownAsMade) {
    setFrame(Size(1024, 768));
    const struct {
        const char* what;
        const char* json;
    } cases[] = {
        {"no panel", R"({"root":{"type":"Node","children":[
            {"type":"Panel","name":"Panel_Other","size":[960,540]}]}})"},
        {"nested deeper", R"({"root":{"type":"Node","children":[
            {"type":"Panel","name":"Panel_Outer","size":[960,540],"children":[
              {"type":"Panel","name":"Panel_Menu","size":[960,540]}]}]}})"},
    };
    for (const auto& c : cases) {
        // Both cases use the same file name, so the second layout replaces the first before it is
        // loaded.
        write("res/Other.csb", c.json);
        TestScreen* screen = TestScreen::create();
        screen->initWithFile("res/Other.csb");
        ASSERT_NE(screen->m_pRootNode, nullptr) << c.what;
        EXPECT_EQ(screen->m_pPanelMenu, nullptr) << c.what;
        const engine::Node* first = screen->m_pRootNode->children().at(0);
        EXPECT_EQ(first->contentSize(), Size(960, 540)) << c.what;
        // Only the nested case has a child here: a Panel_Menu one level too deep, which must keep
        // its full 960 x 540.
        if (!first->children().empty()) {
            EXPECT_EQ(first->children()[0]->contentSize(), Size(960, 540)) << c.what;
        }
    }
}

TEST_F(BaseSceneTest, AMissingLayoutIsLoggedAndLeavesTheScreenEmpty) {
    setFrame(Size(960, 540));
    TestScreen* screen = TestScreen::create();
    screen->initWithFile("res/Missing.csb");
    EXPECT_EQ(screen->m_pRootNode, nullptr);
    EXPECT_EQ(screen->m_pPanelMenu, nullptr);
    EXPECT_TRUE(screen->children().empty());
    // Has to be fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("res/Missing.csb"), std::string::npos);
}

TEST_F(BaseSceneTest, FactoriesWrapAScreenOrGiveNullOnFailure) {
    setFrame(Size(960, 540));
    engine::Scene* scene = TestScreen::createScene();
    // Guards the index below: children()[0] needs a child to be there.
    ASSERT_EQ(scene->children().size(), 1u);
    EXPECT_NE(dynamic_cast<TestScreen*>(scene->children()[0]), nullptr);
    EXPECT_EQ(BrokenScreen::create(), nullptr);
    // A screen that fails to initialise still yields a scene, just one without children.
    EXPECT_TRUE(BrokenScreen::createScene()->children().empty());
}

} // namespace
