// A Director that draws only what changed: every change that shows draws the next frame,
// and a scene where nothing changes draws nothing after its first frame.
#include "SceneFixture.h"

#include "engine/actions/MoveBy.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <functional>

using namespace engine;
using scenetest::SceneTest;

namespace {

// A fill over the whole design area, opaque or not.
class Cover : public Node {
public:
    static Cover* create(unsigned char alpha) { return engine::create<Cover>(alpha); }
    // Ignores the transform, so the fill covers the same area wherever the node stands.
    void draw(Renderer& renderer, const Transform&) override {
        renderer.fillRect(Rect(0, 0, 960, 540), Color4B{10, 20, 30, alpha_});
    }

protected:
    explicit Cover(unsigned char alpha) : alpha_(alpha) {}
    // Lets engine::create reach the protected constructor.
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    unsigned char alpha_;
};

// Opaque in the left half of its texels only.
class HalfOpaqueTexture : public testsupport::FakeTexture {
public:
    HalfOpaqueTexture() : FakeTexture(100, 100) {}
    // The whole rectangle asked about must lie within x 0..50 and y 0..100. One that crosses the
    // middle, such as x 40..60, is not opaque.
    bool isOpaqueRegion(const Rect& texels) override {
        return texels.minX() >= 0 && texels.maxX() <= 50 && texels.minY() >= 0 &&
               texels.maxY() <= 100;
    }
};

class DrawOnlyChanges : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        write("res/star.png");
        write("res/star_grey.png");
        write(kFont);
        setFrame(Size(960, 540));
        director().setDrawOnlyChanges(true);
        scene = Scene::create();
        director().runWithScene(scene);
        star = add(Sprite::create("res/star.png"), Vec2(100, 100));
        // star and grey stand 10 apart and have different textures, so swapping their order
        // changes the list of quads.
        grey = add(Sprite::create("res/star_grey.png"), Vec2(110, 100));
        label = add(Label::createWithTTF("a", kFont, 20), Vec2(300, 300));
        hidden = add(Sprite::create("res/star.png"), Vec2(500, 300));
        hidden->setVisible(false);
        // Left of the view, and it stays there when a test moves it further left.
        away = add(Sprite::create("res/star.png"), Vec2(-500, 100));
    }

    static constexpr const char* kFont = "res/Avengeance Mightiest Avenger.ttf";
    static Director& director() { return Director::instance(); }

    template <typename T> T* add(T* node, Vec2 at) {
        node->setPosition(at);
        scene->addChild(node);
        return node;
    }
    // One step; true when its frame was drawn, with what it drew in `quads`.
    bool frame() {
        // The renderer keeps adding to its lists, so they are emptied first; after a skipped frame
        // `quads` is empty.
        renderer.quads.clear();
        renderer.fills.clear();
        director().setNextFrameRendered();
        director().mainLoop(1.0f / 60);
        quads = renderer.quads;
        return director().lastFrameDrawn();
    }
    // Order counts, which is how a change of z order is noticed. The sizes are compared first
    // because std::equal reads as many quads from b as a holds. Fills and the clear colour are not
    // compared.
    static bool sameQuads(const std::vector<DrawQuad>& a, const std::vector<DrawQuad>& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const DrawQuad& p, const DrawQuad& q) {
                   return p.texture == q.texture && p.source == q.source &&
                          p.destination == q.destination && p.flipX == q.flipX &&
                          p.color == q.color && p.opacity == q.opacity;
               });
    }

    Scene* scene = nullptr;
    Sprite* star = nullptr;
    Sprite* grey = nullptr;
    Label* label = nullptr;
    Sprite* hidden = nullptr;
    Sprite* away = nullptr;
    std::vector<DrawQuad> quads;
};

TEST_F(DrawOnlyChanges, EveryChangeThatShowsDrawsTheNextFrameAndAnUnchangedSceneNone) {
    Texture* greyTexture = grey->texture();
    // Held by a RefPtr because it has no parent before "added" and again after "removed".
    RefPtr<Sprite> extra(Sprite::create("res/star.png"));
    extra->setPosition(400, 400);
    // The changes run in this order on one scene, each on top of those before it. "shown" shows
    // something only because "hidden" ran just before, and "removed" needs "added". Moving an
    // entry can leave it with nothing to change.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"position", [&] { star->setPosition(120, 100); }},
        {"scale", [&] { star->setScale(2); }},
        {"anchor", [&] { star->setAnchorPoint(Vec2(0, 0)); }},
        {"opacity", [&] { star->setOpacity(100); }},
        {"colour",
         [&] {
             star->setColor(Color3B{255, 0, 0});
         }},
        {"frame",
         [&] { star->setSpriteFrame(SpriteFrame::create(greyTexture, Rect(0, 0, 50, 46))); }},
        {"texture rectangle", [&] { star->setTextureRect(Rect(0, 0, 20, 46)); }},
        {"flip", [&] { star->setFlippedX(true); }},
        {"text", [&] { label->setString("b"); }},
        {"hidden", [&] { star->setVisible(false); }},
        {"shown", [&] { star->setVisible(true); }},
        {"added", [&] { scene->addChild(extra.get()); }},
        {"removed", [&] { extra->removeFromParent(); }},
        {"z order", [&] { grey->setLocalZOrder(-1); }},
        {"a parent moved", [&] { scene->setPosition(5, 0); }},
        {"the clear colour",
         [&] {
             director().setClearColor(Color4B{1, 2, 3, 255});
         }},
    };
    // The first frame is drawn in any case; the second gives the unchanged state the loop starts
    // from.
    ASSERT_TRUE(frame());
    EXPECT_FALSE(frame()) << "nothing changed";
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // The scene as it stood, to tell that the change really shows.
        renderer.quads.clear();
        scene->visit(renderer, Transform{});
        const std::vector<DrawQuad> before = renderer.quads;
        change();
        EXPECT_TRUE(frame());
        // The clear colour is part of no quad, so here only the drawn frame itself can be checked.
        if (std::string(what) != "the clear colour") {
            EXPECT_FALSE(sameQuads(before, quads));
        }
        // Also leaves the director up to date, so the next entry's frame can be drawn only for its
        // own change.
        EXPECT_FALSE(frame()) << "drawn again with nothing changed";
    }
}

TEST_F(DrawOnlyChanges, ARunningActionDrawsEveryFrameItMovesANodeAndNoneOnceItIsDone) {
    ASSERT_TRUE(frame());
    // Five steps of 1/60 second for a move of 50, about 10 a step, so each of the five frames
    // counted below has something new to show.
    star->runAction(MoveBy::create(5.0f / 60, Vec2(50, 0)));
    int drawn = 0;
    for (int i = 0; i < 5; ++i) {
        drawn += frame() ? 1 : 0;
    }
    EXPECT_EQ(drawn, 5);
    // Whether this step draws is left unchecked; only the two after it must draw nothing.
    frame(); // the step that ends it
    EXPECT_FALSE(frame());
    EXPECT_FALSE(frame());
}

TEST_F(DrawOnlyChanges, ChangesThatCannotShowDrawNothing) {
    RefPtr<Sprite> outside(Sprite::create("res/star.png"));
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the same value again", [&] { star->setPosition(100, 100); }},
        {"a hidden node", [&] { hidden->setPosition(600, 300); }},
        {"a node outside the running scene", [&] { outside->setPosition(10, 10); }},
        {"a node out of view", [&] { away->setPosition(-600, 100); }},
    };
    ASSERT_TRUE(frame());
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        EXPECT_FALSE(frame());
    }
    // One skipped frame for each change, four in all; the first frame was drawn and does not
    // count.
    EXPECT_EQ(director().skippedFrames(), changes.size());
}

TEST_F(DrawOnlyChanges, AMoveUnderAnOpaqueFillDrawsNothingAndUnderATranslucentOneItDraws) {
    Cover* cover = Cover::create(255);
    // Order 10 puts the fill above star and the other nodes SetUp added.
    scene->addChild(cover, 10);
    ASSERT_TRUE(frame());
    star->setPosition(200, 200);
    EXPECT_FALSE(frame()) << "hidden under the fill";

    cover->removeFromParent();
    // One step short of opaque: even the faintest translucency must count as see-through.
    scene->addChild(Cover::create(254), 10);
    // Draws the new fill, so that the next frame can be due only to the star's move.
    ASSERT_TRUE(frame());
    star->setPosition(300, 200);
    EXPECT_TRUE(frame()) << "seen through the fill";
}

// What lies under a quad's opaque texels is hidden, whichever way the quad is mirrored: the
// texture is opaque in the left half of its texels, so a flipped quad hides its right half.
TEST_F(DrawOnlyChanges, AQuadHidesWhatLiesUnderItsOpaqueTexelsOnlyAsMirrored) {
    RefPtr<Texture> half(engine::create<HalfOpaqueTexture>());
    Sprite* panel =
        Sprite::createWithSpriteFrame(SpriteFrame::create(half.get(), Rect(0, 0, 100, 100)));
    panel->setAnchorPoint(Vec2(0, 0));
    // The 100 texels become 400 units, so the opaque half covers x 0..200, or 200..400 when
    // flipped.
    panel->setScale(4); // 400 x 400 from (0, 0)
    scene->addChild(panel, 10);
    const struct {
        bool flipped;
        float x; // the moving star, well inside the left or the right half
        bool drawn;
    } cases[] = {{false, 100, false}, {false, 300, true}, {true, 100, true}, {true, 300, false}};
    // For {true, 300, false}, the star moves from 300 to 310. It is 50 wide, so wherever its
    // anchor lies it stays within 250..360, inside the flipped panel's opaque 200..400, and no
    // frame is drawn. At x 100 it stays within 50..160, which is then the clear half, and the move
    // draws.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flipped " << c.flipped << ", x " << c.x);
        panel->setFlippedX(c.flipped);
        star->setPosition(c.x, 200);
        // Flipping the panel and placing the star settle in this frame, so the next one answers
        // for the small move alone.
        ASSERT_TRUE(frame());
        star->setPosition(c.x + 10, 210);
        EXPECT_EQ(frame(), c.drawn);
    }
}

TEST_F(DrawOnlyChanges, ARedrawOrAResizeDrawsTheSameSceneAgain) {
    ASSERT_TRUE(frame());
    const std::vector<DrawQuad> first = quads;
    director().requestRedraw();
    EXPECT_TRUE(frame());
    EXPECT_TRUE(sameQuads(first, quads));
    EXPECT_FALSE(frame());
    // The scene's nodes have not changed, yet the new frame size alone must bring one drawn frame.
    director().resizeFrame(Size(1920, 1080));
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());
}

// The phone draws in its surface's callback: a frame due is kept, and drawFrame draws the
// kept one, or the scene as it stands when it changed since.
TEST_F(DrawOnlyChanges, DrawnLaterAFrameIsKeptAndDrawFrameDrawsTheSceneAsItStands) {
    director().setDrawLater(true);
    // frame() reports that a frame is due, though nothing has reached the renderer yet.
    EXPECT_TRUE(frame());
    EXPECT_TRUE(quads.empty()) << "kept, not drawn";
    director().drawFrame();
    // drawFrame runs outside frame(), so its quads are read from the renderer and not from
    // `quads`.
    const std::vector<DrawQuad> kept = renderer.quads;
    EXPECT_FALSE(kept.empty());
    EXPECT_FALSE(frame());

    // Without this the second drawing would be added to the first and the comparison would fail.
    renderer.quads.clear();
    director().drawFrame(); // the surface asks of its own accord
    EXPECT_TRUE(sameQuads(kept, renderer.quads));

    star->setPosition(150, 100);
    renderer.quads.clear();
    director().drawFrame();
    EXPECT_FALSE(sameQuads(kept, renderer.quads));
    // drawFrame has already shown the move, so the next step finds nothing new.
    EXPECT_FALSE(frame()) << "already drawn as it stands";
}

} // namespace
