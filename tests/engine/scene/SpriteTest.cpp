/*
 * Checks what a Sprite hands to the renderer: source rectangle, destination box, colour, opacity
 * and flips. Each test builds a small tree, draws it through the fixture's draw helper and
 * compares the recorded quads with numbers worked out by hand. The sprites are plain pointers that
 * live under a root held by a RefPtr. Negative texture heights get two tests of their own, because
 * they change both the rows that are shown and the way the anchor places them.
 */
#include "SceneFixture.h"

#include "engine/scene/Sprite.h"

using namespace engine;
using scenetest::SceneTest;

class Sprites : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        write("res/star.png");
        write("res/star_grey.png");
    }
    // Draws the tree under root and returns the quads.
    std::vector<DrawQuad> draw(Node& root) {
        // Clearing first makes the result one frame's quads, and returning a copy keeps it
        // unchanged by later draws.
        renderer.quads.clear();
        root.visit(renderer, Transform{});
        return renderer.quads;
    }
};

TEST_F(Sprites, AnImageSpriteIsCentredOnItsPosition) {
    RefPtr<Node> root(Node::create());
    Sprite* star = Sprite::create("res/star_grey.png");
    ASSERT_NE(star, nullptr);
    root->addChild(star);
    star->setPosition(100, 200);
    star->setColor(Color3B{255, 255, 0});
    star->setOpacity(128);
    EXPECT_EQ(star->contentSize(), Size(50, 46));
    const auto quads = draw(*root);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].source, Rect(0, 0, 50, 46));
    // The default anchor is the centre: 100 - 50 / 2 = 75 and 200 - 46 / 2 = 177.
    EXPECT_EQ(quads[0].destination, Rect(75, 177, 50, 46));
    EXPECT_EQ(quads[0].color, (Color3B{255, 255, 0}));
    EXPECT_EQ(quads[0].opacity, 128);
    EXPECT_FALSE(quads[0].flipX);
    // One texture per file: a second sprite shares it.
    Sprite* again = Sprite::create("star_grey.png");
    ASSERT_NE(again, nullptr);
    // The names with and without "res/" lead to the same file, so sharing must depend on the file
    // found and not on the string given.
    EXPECT_EQ(again->texture(), star->texture());
    EXPECT_EQ(renderer.loads.size(), 1u);
}

TEST_F(Sprites, DrawsThroughTheParentsTransform) {
    RefPtr<Node> world(Node::create());
    world->setPosition(-300, 10);
    world->setScale(0.5f);
    Sprite* star = Sprite::create("res/star.png");
    world->addChild(star);
    star->setAnchorPoint(Vec2(0, 0));
    star->setPosition(1000, 100);
    const auto quads = draw(*world);
    ASSERT_EQ(quads.size(), 1u);
    // The parent's scale acts on the child's position and size: -300 + 1000 * 0.5 = 200, 10 + 100
    // * 0.5 = 60, and 50x46 becomes 25x23.
    EXPECT_EQ(quads[0].destination, Rect(200, 60, 25, 23));
}

// The HUD star fill: a gold star at anchor (0, 1) on the slot, cut to its bottom -h rows.
TEST_F(Sprites, NegativeHeightShowsTheRowsAboveTheRectStandingOnTheSlot) {
    const Vec2 slot(410, 480);
    RefPtr<Node> hud(Node::create());
    Sprite* grey = Sprite::create("res/star_grey.png");
    grey->setAnchorPoint(Vec2(0, 0));
    grey->setPosition(slot);
    hud->addChild(grey);
    Sprite* fill = Sprite::create("res/star.png");
    fill->setAnchorPoint(Vec2(0, 1));
    fill->setPosition(slot);
    hud->addChild(fill);

    struct Case {
        float h;
        Rect source;
        Rect destination;
    };
    const Case cases[] = {
        {-5, {0, 41, 50, 5}, {410, 480, 50, 5}},
        {-10, {0, 36, 50, 10}, {410, 480, 50, 10}},
        {-46, {0, 0, 50, 46}, {410, 480, 50, 46}},
    };
    for (const Case& c : cases) {
        // A negative height counts rows back from y 46: with -5 the source starts at 46 - 5 = 41
        // and is 5 high. The last pass leaves -46 set, which the comparison after the loop needs.
        fill->setTextureRect(Rect(0, 46, 50, c.h));
        EXPECT_EQ(fill->contentSize(), Size(50, -c.h));
        const auto quads = draw(*hud);
        ASSERT_EQ(quads.size(), 2u) << c.h;
        EXPECT_EQ(quads[1].source, c.source) << c.h;
        EXPECT_EQ(quads[1].destination, c.destination) << c.h;
        EXPECT_FALSE(quads[1].flipY) << "upright " << c.h;
    }
    // Full: exactly over the grey star.
    EXPECT_EQ(draw(*hud)[1].destination, draw(*hud)[0].destination);
    // Empty at the start of a level: nothing drawn.
    fill->setTextureRect(Rect(0, 46, 50, 0));
    // The one quad left is the grey star's.
    EXPECT_EQ(draw(*hud).size(), 1u);
}

TEST_F(Sprites, NegativeHeightHangsBelowTheOriginAtAnchorZero) {
    struct Case {
        float anchorY;
        float bottom;
    };
    // 10 rows: anchor 0 hangs below y 100, 0.5 is centred on it, 1 stands on it.
    const Case cases[] = {{0, 90}, {0.5f, 95}, {1, 100}};
    // The bottom edge follows y + (anchorY - 1) * rows: 100 - 10 = 90 for anchor 0, 100 - 5 = 95
    // for 0.5 and 100 for 1.
    for (const Case& c : cases) {
        RefPtr<Node> root(Node::create());
        Sprite* s = Sprite::create("res/star.png");
        s->setAnchorPoint(Vec2(0, c.anchorY));
        s->setPosition(0, 100);
        s->setTextureRect(Rect(0, 46, 50, -10));
        root->addChild(s);
        const auto quads = draw(*root);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].destination, Rect(0, c.bottom, 50, 10)) << c.anchorY;
    }
}

TEST_F(Sprites, FlipMirrorsTheTexelsNotTheBox) {
    struct Case {
        bool flipped;
        float parentScaleX;
        bool expectFlip;
        Rect destination;
    };
    // A flipped sprite and a mirroring parent cancel out, so the expected flag is the exclusive or
    // of the two. Mirroring also moves the box, x 75..125 becoming -125..-75, while flipping
    // leaves it in place.
    const Case cases[] = {
        {false, 1, false, {75, 77, 50, 46}},
        {true, 1, true, {75, 77, 50, 46}},
        {false, -1, true, {-125, 77, 50, 46}},
        {true, -1, false, {-125, 77, 50, 46}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> root(Node::create());
        root->setScaleX(c.parentScaleX);
        Sprite* s = Sprite::create("res/star.png");
        s->setPosition(100, 100);
        s->setFlippedX(c.flipped);
        root->addChild(s);
        const auto quads = draw(*root);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].flipX, c.expectFlip);
        EXPECT_EQ(quads[0].destination, c.destination);
    }
}

TEST_F(Sprites, OpacityCascadesFromParentsThatAskForIt) {
    RefPtr<Node> panel(Node::create());
    panel->setCascadeOpacityEnabled(true);
    panel->setOpacity(128);
    Sprite* s = Sprite::create("res/star.png");
    s->setOpacity(128);
    panel->addChild(s);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, which ends
    // up as 64.
    EXPECT_EQ(draw(*panel)[0].opacity, 64);
}

TEST_F(Sprites, MissingImagesAndFramesGiveNullWithALogLine) {
    EXPECT_EQ(Sprite::create("res/nothing.png"), nullptr);
    EXPECT_TRUE(logged("nothing.png"));
    // The fixture's imageSizes has no entry for this name, unlike the star images.
    write("res/broken.png"); // present but not decodable
    EXPECT_EQ(Sprite::create("res/broken.png"), nullptr);
    EXPECT_TRUE(logged("cannot load image \"res/broken.png\""));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("run9.png"), nullptr);
    EXPECT_TRUE(logged("run9.png"));
    // An empty sprite draws nothing; an unknown frame leaves the current one.
    RefPtr<Node> root(Node::create());
    Sprite* empty = Sprite::create();
    root->addChild(empty);
    EXPECT_TRUE(draw(*root).empty());
    Sprite* star = Sprite::create("res/star.png");
    star->setSpriteFrame("nope.png");
    // Still the size of the whole star image, so the failed lookup changed nothing.
    EXPECT_EQ(star->contentSize(), Size(50, 46));
}
