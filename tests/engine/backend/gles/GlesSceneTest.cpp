/*
 * Draws a screen of sprites and a label with the software renderer and again with the GLES
 * renderer and compares the pixels, then checks that a change hidden under an opaque picture
 * causes no new drawing. buildScreen fills the Director, which is one shared instance like the
 * sprite frame and texture caches, so dropScreen has to empty them before another renderer takes
 * over. The GL context must exist before the renderer is told of it, and the screen is dropped
 * while both still live.
 */
#include "engine/backend/SoftwareRenderer.h"
#include "engine/backend/gles/GlesRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/support/OffscreenGl.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::Director;

// A screen of the game's real art and font, drawn by the Director through a renderer.
void buildScreen(engine::Renderer& renderer, int width, int height) {
    Director& director = Director::instance();
    engine::View* view = engine::View::create("test", engine::Size(width, height));
    view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::NoBorder);
    director.setView(view);
    director.setRenderer(&renderer);
    ASSERT_TRUE(
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/backgrounds.json"));
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/hero.json"));
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("bg_menu.png");
    background->setPosition(480, 270);
    scene->addChild(background);
    engine::Sprite* hero = engine::Sprite::createWithSpriteFrameName("run1.png");
    hero->setPosition(300, 200);
    hero->setScale(1.5f);
    hero->setFlippedX(true);
    scene->addChild(hero);
    engine::Sprite* star = engine::Sprite::create("star.png");
    star->setPosition(700, 400);
    star->setOpacity(128);
    scene->addChild(star);
    engine::Label* label =
        engine::Label::createWithTTF("Level 3", "Avengeance Mightiest Avenger.ttf", 48);
    label->setPosition(480, 100);
    scene->addChild(label);
    director.runWithScene(scene);
    director.mainLoop(1.0f / 60);
}

void dropScreen() {
    Director::instance().reset();
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAllTextures();
}

// The game's art and font found as the game finds them.
template <typename Base> class WithGameAssets : public Base {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::instance();
        files.setAssetRoots({std::string(BERRY_SOURCE_DIR) + "/assets", BERRY_STAGED_ASSET_DIR});
        files.setSearchPaths({"res"});
    }
    // Runs after the test body even when an ASSERT ends it early, so a half-built screen does not
    // reach the next test.
    void TearDown() override {
        dropScreen();
        engine::FileUtils::instance().setSearchPaths({});
    }
};

class GlesSceneTest : public WithGameAssets<::testing::TestWithParam<std::pair<int, int>>> {};
class GlesDrawOnlyChangesTest : public WithGameAssets<::testing::Test> {};

TEST_P(GlesSceneTest, AScreenOfRealArtLooksAsTheDesktopRendererDrawsIt) {
    const auto [width, height] = GetParam();
    auto reference = engine::SoftwareRenderer::create(width, height);
    ASSERT_TRUE(reference);
    buildScreen(*reference, width, height);
    SDL_Surface* surface = reference->surface();
    std::vector<unsigned char> expected;
    for (int y = 0; y < height; ++y) {
        // The surface's rows lie pitch bytes apart, which may be more than width * 4, so each row
        // is copied without its padding. At 480 x 270 expected ends with 518400 bytes, packed as
        // the size check below needs.
        const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
        expected.insert(expected.end(), row, row + width * 4);
    }
    dropScreen();

    OffscreenGl gl(width, height);
    ASSERT_TRUE(gl.ok());
    {
        engine::GlesRenderer renderer;
        renderer.contextCreated();
        renderer.setOutputSize(width, height);
        buildScreen(renderer, width, height);
        const std::vector<unsigned char> actual = gl.pixelsTopDown();
        ASSERT_EQ(actual.size(), expected.size());
        double sum = 0;
        std::size_t far = 0;
        // Four bytes make a pixel and the fourth is left out. Channels off by 10, 60 and 5 add 75
        // to sum and count one far pixel, since the worst is over 48; a worst of exactly 48 does
        // not count.
        for (std::size_t i = 0; i < actual.size(); i += 4) {
            int worst = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                const int d = std::abs(actual[i + c] - expected[i + c]);
                sum += d;
                worst = std::max(worst, d);
            }
            far += worst > 48;
        }
        const double pixels = static_cast<double>(actual.size() / 4);
        // Filtering and glyph edges differ a little; misplaced or missing art does not.
        EXPECT_LT(sum / (pixels * 3), 2.0);
        // The mean alone would miss a small piece of lost art: at 960 x 540, 6000 pixels off by 60
        // in each channel give a mean near 0.7, but they are about 1.2% of the screen and fail
        // here.
        EXPECT_LT(static_cast<double>(far) / pixels, 0.01);
        dropScreen();
    }
}

// The page and the phone draw only what shows: the hero running wholly under the opaque
// background gives no new frame, and once the background lets it through every step draws.
TEST_F(GlesDrawOnlyChangesTest, ArtChangingUnderAnOpaquePictureDrawsNothingNew) {
    OffscreenGl gl(960, 540);
    ASSERT_TRUE(gl.ok());
    engine::GlesRenderer renderer;
    renderer.contextCreated();
    renderer.setOutputSize(960, 540);
    Director& director = Director::instance();
    director.setView(engine::View::create("test", engine::Size(960, 540)));
    director.setRenderer(&renderer);
    director.setDrawOnlyChanges(true);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/backgrounds.json"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/hero.json"));
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* hero = engine::Sprite::createWithSpriteFrameName("run1.png");
    hero->setPosition(300, 200);
    // Added first at the same z order, so the hero is drawn before the background and lies under
    // it.
    scene->addChild(hero);
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("bg_menu.png");
    background->setPosition(480, 270);
    scene->addChild(background);
    director.runWithScene(scene);
    director.mainLoop(1.0f / 60);
    ASSERT_TRUE(director.lastFrameDrawn());

    // Step 1 puts the hero at x 307 with run2.png, step 2 at 314 with run1.png: both place and
    // picture change each time, so a skipped frame cannot come from an unchanged hero.
    const auto run = [&](int step) {
        hero->setPosition(300.0f + 7 * step, 200);
        hero->setSpriteFrame(frames.getSpriteFrameByName(step % 2 ? "run2.png" : "run1.png"));
        director.mainLoop(1.0f / 60);
    };
    const std::size_t quads = renderer.quadsDrawn();
    for (int step = 1; step <= 4; ++step) {
        run(step);
        EXPECT_FALSE(director.lastFrameDrawn()) << "step " << step;
    }
    EXPECT_EQ(renderer.quadsDrawn(), quads) << "nothing handed to GL";

    // 250 of 255 is just short of opaque, enough for the hero's changes below to count as visible.
    background->setOpacity(250);
    for (int step = 5; step <= 7; ++step) {
        run(step);
        EXPECT_TRUE(director.lastFrameDrawn()) << "step " << step;
    }
    dropScreen();
}

// The first two sizes keep the design's 16:9 shape at full and half scale; 640 x 480 is narrower
// in shape and 1280 x 540 wider, so screens unlike the design are compared too.
INSTANTIATE_TEST_SUITE_P(Sizes, GlesSceneTest,
                         ::testing::Values(std::make_pair(960, 540), std::make_pair(480, 270),
                                           std::make_pair(640, 480), std::make_pair(1280, 540)));

} // namespace
