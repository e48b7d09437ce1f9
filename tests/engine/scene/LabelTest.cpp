/*
 * Draws labels through a recording renderer to check when text is rendered, how it is measured and
 * where its quad lands. The renderer notes rendered strings in texts and draws in quads, so a
 * string missing from texts means that no rendering took place. Expected sizes follow a simple
 * rule: 10 units of width per character whatever the font size, and a height equal to the font
 * size, so "+100" at 32 measures 40 by 32.
 */
#include "SceneFixture.h"

#include "engine/core/View.h"
#include "engine/scene/Label.h"

using namespace engine;
using scenetest::SceneTest;

class Labels : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        write("res/Avengeance Mightiest Avenger.ttf");
    }
    static constexpr const char* kFont = "res/Avengeance Mightiest Avenger.ttf";
};

TEST_F(Labels, RendersLazilyOncePerChange) {
    RefPtr<Node> map(Node::create());
    Label* text = Label::createWithTTF("+100", kFont, 32);
    ASSERT_NE(text, nullptr);
    map->addChild(text);
    EXPECT_TRUE(renderer.texts.empty()); // nothing rendered until needed

    EXPECT_EQ(text->contentSize(), Size(40, 32));
    EXPECT_EQ(renderer.texts, std::vector<std::string>{"+100"});
    EXPECT_EQ(renderer.fonts[0], root_ + "/" + kFont);

    // Only the last string before a draw is rendered, so "Lv: 1" never reaches texts. Moving the
    // label and drawing it again reuse the existing result.
    text->setString("Lv: 1");
    text->setString("Lv: 2");
    text->setPosition(100, 50);
    map->visit(renderer, Transform{});
    map->visit(renderer, Transform{});
    EXPECT_EQ(renderer.texts, (std::vector<std::string>{"+100", "Lv: 2"}));
    ASSERT_EQ(renderer.quads.size(), 2u);
    // The label is centred on its position: 100 - 25 = 75 and 50 - 16 = 34 for a box of 50 by 32.
    EXPECT_EQ(renderer.quads[0].destination, Rect(75, 34, 50, 32));
    EXPECT_EQ(renderer.quads[0].source, Rect(0, 0, 50, 32));

    text->setFontSize(16);
    EXPECT_EQ(text->contentSize(), Size(50, 16));
}

TEST_F(Labels, TintAndOpacityReachTheQuad) {
    RefPtr<Node> map(Node::create());
    Label* text = Label::createWithTTF("+100", kFont, 32);
    map->addChild(text);
    text->setColor(Color3B{255, 255, 0});
    text->setOpacity(85);
    map->visit(renderer, Transform{});
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].color, (Color3B{255, 255, 0}));
    EXPECT_EQ(renderer.quads[0].opacity, 85);
}

TEST_F(Labels, ALabelWhoseCentreIsOffScreenIsStillMeasuredBeforeCulling) {
    // Culling needs the text's box: the first draw must not see a zero size.
    View* view = View::create("test", Size(960, 540));
    view->setDesignResolutionSize(960, 540, ResolutionPolicy::NoBorder);
    Director::instance().setView(view);
    Label* text = Label::createWithTTF("a long line of text", kFont, 20);
    RefPtr<Node> root(Node::create());
    root->addChild(text);
    text->setAnchorPoint(Vec2(0, 0));
    // Nineteen characters make the text 190 wide, so it spans x -50 to 140 and overlaps the view.
    // An unmeasured box of zero width at -50 would be culled.
    text->setPosition(-50, 10);
    root->visit(renderer, Transform{});
    EXPECT_EQ(renderer.quads.size(), 1u);
}

TEST_F(Labels, MissingFontOrEmptyTextDrawsNothing) {
    RefPtr<Node> root(Node::create());
    Label* lost = Label::createWithTTF("hi", "res/none.ttf", 20);
    Label* empty = Label::createWithTTF("", kFont, 20);
    root->addChild(lost);
    root->addChild(empty);
    root->visit(renderer, Transform{});
    // The second visit checks that the missing font is reported once and not on every frame.
    root->visit(renderer, Transform{});
    EXPECT_TRUE(renderer.quads.empty());
    EXPECT_TRUE(renderer.texts.empty());
    EXPECT_EQ(lost->contentSize(), Size());
    EXPECT_EQ(logs, std::vector<std::string>{"Label: cannot find font \"res/none.ttf\""});
}

TEST_F(Labels, ATextGrowingIntoViewIsDrawnThoughItsParentLiesOutside) {
    setFrame(Size(960, 540));
    RefPtr<Node> root(Node::create());
    Node* sign = Node::create();
    sign->setPosition(1200, 100); // right of the view, and its label with it
    sign->setContentSize(Size(10, 10));
    root->addChild(sign);
    Label* text = Label::createWithTTF("+1", kFont, 32);
    sign->addChild(text);
    // At 20 wide the label covers x 1190 to 1210, beyond the right edge at 960. The next draw must
    // measure the new text and not cull by this old box.
    root->visit(renderer, Transform{});
    EXPECT_TRUE(renderer.quads.empty());

    text->setString(std::string(100, 'x')); // 1000 wide about its middle: reaches x 700
    root->visit(renderer, Transform{});
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].destination.minX(), 700);
}
