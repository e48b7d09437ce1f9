// Small fixed scenes drawn by the software renderer, compared with the reference pictures
// in ref/ (BERRY_UPDATE_REFERENCES=1 rewrites them after a deliberate change).
#include "RenderFixture.h"
#include "engine/scene/Label.h"

using backendtest::matchesReference;
using backendtest::pixelAt;
using backendtest::Rgba;
using engine::Vec2;

namespace {

class RenderTest : public backendtest::RenderFixture {};

TEST_F(RenderTest, AnchorsPlaceTheImageAroundThePosition) {
    start(64, 64, {64, 64});
    const std::pair<Vec2, Vec2> cases[] = {
        {{16, 48}, {0, 0}}, {{48, 48}, {0.5f, 0.5f}}, {{16, 16}, {1, 1}}, {{48, 16}, {0, 1}}};
    for (const auto& [at, anchor] : cases) {
        sprite("quad", at)->setAnchorPoint(anchor);
    }
    SDL_Surface* out = frame();
    EXPECT_TRUE(matchesReference(out, "anchor"));
    // Anchor (0, 0) at (16, 48): the image's lower-left texel (blue) sits just above and
    // right of the point, which is pixel row 64 - 48 = 16.
    const Rgba blue = pixelAt(out, 17, 14);
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.r, 0);
}

TEST_F(RenderTest, FlipsMirrorInsideTheSameBox) {
    start(96, 32, {96, 32});
    sprite("quad", {16, 16})->setFlippedX(true);
    engine::Node* mirror = node({48, 16});
    mirror->setScaleX(-1);
    sprite("quad", {0, 0}, mirror);
    engine::Node* upsideDown = node({80, 16});
    upsideDown->setScaleY(-1);
    sprite("quad", {0, 0}, upsideDown);
    SDL_Surface* out = frame();
    EXPECT_TRUE(matchesReference(out, "flip"));
    // Mirrored horizontally, the top-left quadrant is green; upside down, it is blue.
    EXPECT_EQ(pixelAt(out, 10, 10).g, 255);
    EXPECT_EQ(pixelAt(out, 42, 10).g, 255);
    EXPECT_EQ(pixelAt(out, 74, 10).b, 255);
}

TEST_F(RenderTest, OpacityBlendsEvenOpaqueImages) {
    start(96, 32, {96, 32});
    director().setClearColor({0, 0, 200, 255});
    sprite("ramp", {16, 16});
    sprite("quad", {48, 16})->setOpacity(128);
    sprite("ramp", {80, 16})->setOpacity(128);
    SDL_Surface* out = frame();
    EXPECT_TRUE(matchesReference(out, "opacity"));
    // The opaque image's red quadrant at half opacity over the blue background.
    const Rgba mixed = pixelAt(out, 42, 10);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 100, 2);
}

TEST_F(RenderTest, ColourTintsTheTexels) {
    start(96, 32, {96, 32});
    sprite("white", {16, 16})->setColor({255, 0, 0});
    sprite("quad", {48, 16})->setColor({128, 128, 128});
    engine::Sprite* ramp = sprite("ramp", {80, 16});
    ramp->setColor({0, 255, 0});
    ramp->setOpacity(200);
    SDL_Surface* out = frame();
    EXPECT_TRUE(matchesReference(out, "colour"));
    const Rgba red = pixelAt(out, 16, 16);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
}

TEST_F(RenderTest, NegativeTextureHeightShowsTheRowsAboveUpright) {
    start(64, 48, {64, 48});
    const std::pair<Vec2, Vec2> cases[] = {{{4, 16}, {0, 1}}, {{24, 40}, {0, 0}}};
    for (const auto& [at, anchor] : cases) {
        engine::Sprite* fill = sprite("rows", at);
        fill->setTextureRect(engine::Rect(0, 24, 16, -16));
        fill->setAnchorPoint(anchor);
    }
    // The same rows with a positive rectangle, for comparison.
    engine::Sprite* plain = sprite("rows", {44, 40});
    plain->setTextureRect(engine::Rect(0, 8, 16, 16));
    plain->setAnchorPoint({0, 1});
    SDL_Surface* out = frame();
    EXPECT_TRUE(matchesReference(out, "negative_rect"));
    // Row for row the same texels: standing on y = 16 (pixel rows 16..31) and hanging
    // below y = 40 (pixel rows 8..23) like the positive rectangle.
    for (int row = 0; row < 16; ++row) {
        const Rgba want = pixelAt(out, 46, 8 + row);
        EXPECT_EQ(pixelAt(out, 6, 16 + row).r, want.r) << row;
        EXPECT_EQ(pixelAt(out, 26, 8 + row).r, want.r) << row;
    }
}

TEST_F(RenderTest, TextIsWhiteTintedAtDraw) {
    start(160, 48, {160, 48});
    director().setClearColor({20, 30, 60, 255});
    const std::string font = "/usr/share/fonts/truetype/reggae/ReggaeOne-Regular.ttf";
    engine::Label* label = engine::Label::createWithTTF("Berry 123", font, 24);
    ASSERT_TRUE(label);
    label->setPosition(80, 24);
    label->setColor({255, 220, 0});
    scene->addChild(label);
    EXPECT_TRUE(matchesReference(frame(), "text"));
}

TEST_F(RenderTest, CroppedViewDrawsWhatShowsAndCullsTheRest) {
    // 64 x 64 design on a 96 x 48 output: scale 1.5, a band of 16 design pixels cropped above
    // and below.
    start(96, 48, {64, 64});
    sprite("quad", {8, 16});  // half below the visible band
    sprite("quad", {56, 48}); // half above it
    sprite("quad", {32, 32}); // wholly inside
    sprite("quad", {32, 60}); // wholly outside
    EXPECT_TRUE(matchesReference(frame(), "crop_cull"));
    EXPECT_EQ(renderer->drawCount(), 3u);
}

TEST_F(RenderTest, ScaledImagesAreResampled) {
    start(96, 64, {96, 64});
    sprite("checker", {32, 32})->setScale(0.5f);
    sprite("quad", {80, 32})->setScale(2);
    EXPECT_TRUE(matchesReference(frame(), "scaled"));
}

TEST_F(RenderTest, TilesAtAFractionalScaleMeetWithoutSeams) {
    // 96 x 54 design on 150 x 84: scale 1.5625, so tile edges fall between pixels.
    start(150, 84, {96, 54});
    director().setClearColor({255, 0, 0, 255});
    for (int x = 0; x < 96; x += 16) {
        for (int y = 0; y < 54; y += 16) {
            sprite("white", {float(x), float(y)})->setAnchorPoint({0, 0});
        }
    }
    SDL_Surface* out = frame();
    int gaps = 0;
    for (int y = 0; y < out->h; ++y) {
        for (int x = 0; x < out->w; ++x) {
            gaps += pixelAt(out, x, y).g < 250;
        }
    }
    EXPECT_EQ(gaps, 0);
}

} // namespace
