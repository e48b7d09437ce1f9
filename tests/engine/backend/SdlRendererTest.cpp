// The renderer's contract beyond single pictures: resampled copies made once and dropped,
// textures outliving their renderer, bad files and fonts reported.
#include "RenderFixture.h"
#include "engine/backend/ImageResampler.h"
#include "engine/backend/ScaledTextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

using backendtest::LogCapture;
using backendtest::makeSurface;
using backendtest::pixelAt;
using backendtest::Rgba;

namespace {

class SdlRendererTest : public backendtest::RenderFixture {};

TEST_F(SdlRendererTest, AConstantScaleIsResampledOnce) {
    start(96, 64, {96, 64});
    engine::Sprite* tile = sprite("checker", {32, 32});
    tile->setScale(0.5f);
    frame();
    frame();
    frame();
    // A copy made for each frame would give three here. The one copy is 64 x 64 texels of 4 bytes,
    // 16384 bytes, the picture at half scale.
    EXPECT_EQ(renderer->scaledCopies().size(), 1u);
    EXPECT_EQ(renderer->scaledCopies().bytes(), 64u * 64 * 4);
}

TEST_F(SdlRendererTest, CopiesOfChangingScalesAreDroppedOnceUnused) {
    start(96, 64, {96, 64});
    engine::Sprite* grow = sprite("quad", {48, 32});
    // Ten different scales, 1.25 to 3.5, each need a copy of their own. By the end the first copy
    // has gone unused for nine frames and is still kept.
    for (int step = 0; step < 10; ++step) {
        grow->setScale(1.0f + 0.25f * static_cast<float>(step + 1));
        frame();
    }
    EXPECT_EQ(renderer->scaledCopies().size(), 10u);
    grow->setScale(1);
    // At scale 1 the sprite needs no copy, so all ten only age. The loop runs kMaxIdleFrames + 1
    // times, enough for even the newest copy to pass the limit.
    for (std::uint64_t i = 0; i <= engine::ScaledTextureCache::kMaxIdleFrames; ++i) {
        frame();
    }
    EXPECT_EQ(renderer->scaledCopies().size(), 0u);
}

TEST_F(SdlRendererTest, ATintDrawnAgainComesFromATintedCopyThatLooksTheSame) {
    start(96, 32, {96, 32});
    // The blue shows through wherever a sprite is translucent, so a copy with wrong alpha would
    // differ too.
    director().setClearColor({0, 0, 200, 255});
    sprite("quad", {16, 16})->setColor({128, 200, 0});
    sprite("quad", {48, 16})->setOpacity(128);
    engine::Sprite* ramp = sprite("ramp", {80, 16});
    ramp->setColor({0, 255, 0});
    ramp->setOpacity(200);
    // The first sight of a tint is drawn with modulation, the second from a copy.
    SDL_Surface* first = SDL_DuplicateSurface(frame());
    EXPECT_EQ(renderer->scaledCopies().size(), 0u);
    // Only `first` is a duplicate, as it is compared after another frame has been drawn; `again`
    // is read in place and not freed here.
    SDL_Surface* again = frame();
    // One copy for each sprite: tinted by colour alone, by opacity alone and by both.
    EXPECT_EQ(renderer->scaledCopies().size(), 3u);
    int worst = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 96; ++x) {
            const Rgba a = pixelAt(first, x, y);
            const Rgba b = pixelAt(again, x, y);
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    }
    SDL_FreeSurface(first);
    EXPECT_LE(worst, 1);
}

TEST_F(SdlRendererTest, RowsCoveredLaterAreLeftOutAndNothingElse) {
    // A sky over the whole output, a translucent sprite reaching into the ground, and a row
    // of opaque ground tiles drawn over both from edge to edge.
    start(96, 64, {96, 64});
    sprite("checker", {48, 32});
    sprite("ramp", {20, 16});
    // Taken before any ground exists, as the reference for the rows above it.
    SDL_Surface* skyOnly = SDL_DuplicateSurface(frame());
    std::vector<engine::Sprite*> ground;
    // Centres from 8 to 88 with tiles 16 wide leave no gap across the 96 pixels.
    for (int x = 8; x < 96; x += 16) {
        ground.push_back(sprite("white", {static_cast<float>(x), 8}));
    }
    SDL_Surface* withGround = frame();
    int differentAbove = 0;
    int notGround = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            const Rgba a = pixelAt(withGround, x, y);
            const Rgba b = pixelAt(skyOnly, x, y);
            // Surface rows count from the top and sprite positions from the bottom, so ground 16
            // high fills rows 48 to 63.
            if (y < 48) {
                differentAbove += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
            } else {
                notGround += a.r != 255 || a.g != 255 || a.b != 255;
            }
        }
    }
    SDL_FreeSurface(skyOnly);
    EXPECT_EQ(differentAbove, 0);
    EXPECT_EQ(notGround, 0);
    // A gap in the ground: the sky shows through it.
    ground[2]->setVisible(false);
    // The hidden third tile covered x 32 to 47, and row 60 is 3 up from the bottom, so this pixel
    // lies in the gap. What is beneath must be drawn again now that the ground no longer spans the
    // row.
    const Rgba through = pixelAt(frame(), 40, 60);
    EXPECT_FALSE(through.r == 255 && through.g == 255 && through.b == 255);
    EXPECT_FALSE(through.r == 40 && through.g == 40 && through.b == 40); // not the clear colour
}

TEST_F(SdlRendererTest, AFadeMakesNoCopies) {
    start(32, 32, {32, 32});
    engine::Sprite* fading = sprite("quad", {16, 16});
    // Fifteen opacities, 250 down to 110, each drawn once. A tinted copy is made when a tint is
    // seen a second time, which never happens here.
    for (int opacity = 250; opacity > 100; opacity -= 10) {
        fading->setOpacity(static_cast<std::uint8_t>(opacity));
        frame();
    }
    EXPECT_EQ(renderer->scaledCopies().size(), 0u);
}

TEST_F(SdlRendererTest, ATextureGoneTakesItsCopiesWithIt) {
    start(96, 64, {96, 64});
    engine::RefPtr<engine::Texture> texture =
        renderer->loadTexture(backendtest::writeImage(dir.file("big.png"), 32, 32, [](int, int) {
            return Rgba{10, 20, 30, 255};
        }));
    engine::Sprite* big = engine::Sprite::createWithSpriteFrame(
        engine::SpriteFrame::create(texture.get(), engine::Rect(0, 0, 32, 32)));
    big->setScale(0.5f);
    scene->addChild(big);
    frame();
    // Without this the zero at the end would prove nothing, as there might have been no copy to
    // drop.
    ASSERT_EQ(renderer->scaledCopies().size(), 1u);
    // The sprite refers to the texture through its frame, so it has to go as well as the test's
    // own reference. A copy that is merely unused outlasts nine frames, as the growing scales
    // above show, so one missing after a single frame went with its texture.
    big->removeFromParent();
    texture.reset();
    frame();
    // A stale copy would be found again by a new texture that happens to get the same address.
    EXPECT_EQ(renderer->scaledCopies().size(), 0u);
}

TEST_F(SdlRendererTest, TexturesMayOutliveTheirRenderer) {
    start(32, 32, {32, 32});
    engine::RefPtr<engine::Texture> kept = image("quad");
    // The director is reset while the renderer still exists; `kept` outlasts both and is released
    // at the end of the case.
    director().reset();
    renderer.reset();
    EXPECT_EQ(kept->width(), 16); // still a valid object; released after the renderer is gone
}

TEST_F(SdlRendererTest, AResizedSurfaceKeepsDrawingTheTexturesMadeBefore) {
    start(32, 32, {32, 32});
    sprite("quad", {8, 8}); // drawn as it is, lower-left corner at (0, 0)
    engine::Sprite* scaled = sprite("quad", {24, 8});
    scaled->setScale(0.5f); // through a resampled copy
    frame();
    // Both sizes must change before the next frame: this one is the surface's, the next is what
    // the view maps the design onto.
    ASSERT_TRUE(renderer->resize(64, 48));
    director().view()->setFrameSize(engine::Size(64, 48));
    SDL_Surface* pixels = frame();
    ASSERT_EQ(pixels->w, 64);
    ASSERT_EQ(pixels->h, 48);
    EXPECT_EQ(renderer->outputSize(), engine::Size(64, 48));
    const auto rgb = [pixels](int x, int y) {
        const Rgba p = pixelAt(pixels, x, y);
        return std::vector<int>{p.r, p.g, p.b};
    };
    // Scale 2 and no crop on x; the 32 x 24 design rows that show start 4 design pixels up.
    EXPECT_EQ(rgb(2, 44), (std::vector<int>{0, 0, 255})) << "lower left of the quad";
    // Pixel 30 is design x 15, and row 26 is 21 up from the bottom, 21 / 2 + 4 = 14.5 in the
    // design. Both fall in the upper right quarter of a sprite that spans 0 to 16.
    EXPECT_EQ(rgb(30, 26), (std::vector<int>{0, 255, 0})) << "its upper right";
    // This sprite spans design x 20 to 28 and y 4 to 12; the pixel is at x 21, y 4.5, in its lower
    // left quarter.
    EXPECT_EQ(rgb(42, 46), (std::vector<int>{0, 0, 255})) << "the resampled one";
}

TEST_F(SdlRendererTest, BadImagesAndFontsAreReportedByName) {
    start(32, 32, {32, 32});
    const std::string garbage = dir.file("garbage.png");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before it
    // is loaded.
    std::ofstream(garbage) << "not a png";
    LogCapture log;
    EXPECT_EQ(renderer->loadTexture(garbage), nullptr);
    EXPECT_EQ(renderer->loadTexture(dir.file("missing.png")), nullptr);
    EXPECT_EQ(renderer->renderText(dir.file("missing.ttf"), 20, "hi"), nullptr);
    // Another string in the same missing font fails too but adds no line, hence three lines for
    // four failures.
    EXPECT_EQ(renderer->renderText(dir.file("missing.ttf"), 20, "again"), nullptr);
    ASSERT_EQ(log.lines.size(), 3u); // the missing font is reported once
    EXPECT_NE(log.lines[0].find("garbage.png"), std::string::npos);
    EXPECT_NE(log.lines[1].find("missing.png"), std::string::npos);
    EXPECT_NE(log.lines[2].find("missing.ttf"), std::string::npos);
}

// Only the PNG and JPEG decoders are reached, picked by the signature, never by the name: a
// BMP or an SVG that SDL2_image would happily guess is refused.
TEST_F(SdlRendererTest, OnlyPngAndJpegAreDecodedWhateverTheName) {
    start(32, 32, {32, 32});
    SDL_Surface* picture = makeSurface(6, 4, [](int, int) { return Rgba{200, 40, 40, 255}; });
    // One picture in three formats, all named .png, so going by the name would be wrong for the
    // JPEG and the BMP.
    ASSERT_EQ(IMG_SavePNG(picture, dir.file("real.png").c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(picture, dir.file("photo.png").c_str(), 90), 0);
    ASSERT_EQ(SDL_SaveBMP(picture, dir.file("bitmap.png").c_str()), 0);
    SDL_FreeSurface(picture);
    std::ofstream(dir.file("drawing.png"))
        << "<svg xmlns='http://www.w3.org/2000/svg' width='6' height='4'/>";

    for (const char* good : {"real.png", "photo.png"}) {
        engine::RefPtr<engine::Texture> texture = renderer->loadTexture(dir.file(good));
        ASSERT_TRUE(texture) << good;
        EXPECT_EQ(texture->width(), 6) << good;
    }
    for (const char* foreign : {"bitmap.png", "drawing.png"}) {
        // SDL2_image has to accept the file first; otherwise the refusal below might only mean
        // that no decoder could read it.
        SDL_Surface* guessed = IMG_Load(dir.file(foreign).c_str());
        EXPECT_NE(guessed, nullptr) << foreign << " should be a picture SDL2_image can guess";
        SDL_FreeSurface(guessed);
        LogCapture log;
        EXPECT_EQ(renderer->loadTexture(dir.file(foreign)), nullptr) << foreign;
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("not a PNG or JPEG file"), std::string::npos) << log.lines[0];
    }
}

// A palette PNG (as small icons often are) draws like any other picture.
TEST_F(SdlRendererTest, APalettePngIsDrawn) {
    start(16, 16, {16, 16});
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(indexed, nullptr);
    // The surface is filled with index 1, the red entry. An index looked up wrongly would show the
    // green of entry 0, and a lost palette could not give exactly 200, 0, 0.
    const SDL_Color colours[] = {{0, 200, 0, 255}, {200, 0, 0, 255}};
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 2);
    SDL_FillRect(indexed, nullptr, 1);
    ASSERT_EQ(IMG_SavePNG(indexed, dir.file("palette.png").c_str()), 0);
    SDL_FreeSurface(indexed);

    LogCapture log;
    engine::RefPtr<engine::Texture> texture = renderer->loadTexture(dir.file("palette.png"));
    ASSERT_TRUE(texture);
    engine::Sprite* drawn = engine::Sprite::createWithSpriteFrame(
        engine::SpriteFrame::create(texture.get(), engine::Rect(0, 0, 16, 16)));
    drawn->setPosition(engine::Vec2(8, 8));
    scene->addChild(drawn);
    const Rgba p = pixelAt(frame(), 8, 8);
    EXPECT_EQ(std::vector<int>({p.r, p.g, p.b}), std::vector<int>({200, 0, 0}));
    // front() is evaluated only when the expectation fails, that is when there is a line to show.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(SdlRendererTest, EmptyTextKeepsTheLineHeight) {
    start(32, 32, {32, 32});
    const std::string font = "/usr/share/fonts/truetype/reggae/ReggaeOne-Regular.ttf";
    engine::RefPtr<engine::Texture> empty = renderer->renderText(font, 20, "");
    engine::RefPtr<engine::Texture> line = renderer->renderText(font, 20, "Hg");
    ASSERT_TRUE(empty);
    ASSERT_TRUE(line);
    // Empty text is a texture one pixel wide and not null, so it can be measured like any other.
    EXPECT_EQ(empty->width(), 1);
    EXPECT_EQ(empty->height(), line->height());
}

TEST_F(SdlRendererTest, SavingIntoAMissingFolderFails) {
    start(8, 8, {8, 8});
    frame();
    LogCapture log;
    EXPECT_FALSE(renderer->savePng(dir.file("no/such/folder/shot.png")));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(renderer->savePng(dir.file("shot.png")));
}

// --- the resampler on its own ---------------------------------------------------------

struct Image {
    // Owned: freed when the Image leaves scope, also when a failed ASSERT returns from the case
    // early.
    SDL_Surface* surface;
    explicit Image(SDL_Surface* s) : surface(s) {}
    ~Image() { SDL_FreeSurface(surface); }
    Rgba at(int x, int y) const { return pixelAt(surface, x, y); }
};

TEST(ImageResamplerTest, AtScaleOneTexelsAreCopiedExactlyAndFlipped) {
    Image source(makeSurface(4, 3, [](int x, int y) {
        // Red tells the column and green the row, so a misplaced texel shows. The pixels are
        // translucent, yet their colours must come through without any rounding.
        return Rgba{Uint8(x * 60), Uint8(y * 90), 7, Uint8(100 + x)};
    }));
    struct Case {
        bool flipX, flipY;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        Image out(
            engine::ImageResampler::resample(source.surface, {0, 0, 4, 3}, 4, 3, c.flipX, c.flipY));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                const Rgba want = source.at(c.flipX ? 3 - x : x, c.flipY ? 2 - y : y);
                const Rgba got = out.at(x, y);
                EXPECT_EQ(got.r, want.r);
                EXPECT_EQ(got.g, want.g);
                EXPECT_EQ(got.a, want.a) << x << "," << y << " flip " << c.flipX << c.flipY;
            }
        }
    }
}

// The triangle filter written out plainly, in doubles, over the whole picture at once.
std::vector<std::pair<int, double>> triangleTaps(int srcLen, int dstLen, int out, bool flip) {
    // Source texels per output pixel. For 8 texels onto 4 pixels, step and radius are 2; output 0
    // is centred at 1, and texels -1 to 2 weigh 0.25, 0.75, 0.75 and 0.25. Divided by their total
    // of 2 these become 0.125, 0.375, 0.375 and 0.125.
    const double step = double(srcLen) / dstLen;
    // Never below one texel, so that enlarging blends neighbouring texels linearly instead of
    // falling between their centres.
    const double radius = std::max(step, 1.0);
    const double centre = ((flip ? dstLen - 1 - out : out) + 0.5) * step;
    std::vector<std::pair<int, double>> taps;
    double total = 0;
    for (int i = int(std::floor(centre - radius)); i <= int(std::ceil(centre + radius)); ++i) {
        const double weight = 1 - std::fabs(i + 0.5 - centre) / radius;
        if (weight > 0) {
            // A tap beyond the end counts for the edge texel, so the same index can appear more
            // than once.
            taps.emplace_back(std::clamp(i, 0, srcLen - 1), weight);
            total += weight;
        }
    }
    for (auto& tap : taps) {
        tap.second /= total;
    }
    return taps;
}

// Rows are filtered from a few source rows held at a time, walked down or (flipped) up.
TEST(ImageResamplerTest, EveryScaleMatchesTheFilterOverTheWholePicture) {
    Image source(makeSurface(23, 31, [](int x, int y) {
        return Rgba{Uint8(x * 37 + y * 11), Uint8(x * y), Uint8(255 - y * 7), Uint8(x * 9 + y)};
    }));
    // Inset on all four sides: the texels around it would spoil the result if they were read.
    const SDL_Rect rect{2, 3, 19, 26};
    struct Case {
        int w, h;
        bool flipY;
    };
    for (const Case c : {Case{5, 4, false}, Case{5, 4, true}, Case{40, 70, false},
                         Case{40, 70, true}, Case{19, 3, true}, Case{7, 26, false}}) {
        Image out(engine::ImageResampler::resample(source.surface, rect, c.w, c.h, false, c.flipY));
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                double sum[4] = {0, 0, 0, 0};
                for (const auto& [row, wy] : triangleTaps(rect.h, c.h, y, c.flipY)) {
                    for (const auto& [column, wx] : triangleTaps(rect.w, c.w, x, false)) {
                        const Rgba p = source.at(rect.x + column, rect.y + row);
                        // Weighting by alpha keeps transparent texels from adding colour. An
                        // opaque 200 and a transparent 0 at equal weights sum to alpha 0.5 and
                        // colour 0.392, and the division below brings back 200.
                        const double alpha = p.a / 255.0 * wx * wy;
                        sum[0] += p.r / 255.0 * alpha;
                        sum[1] += p.g / 255.0 * alpha;
                        sum[2] += p.b / 255.0 * alpha;
                        sum[3] += alpha;
                    }
                }
                const Rgba got = out.at(x, y);
                // Where everything is transparent there is no colour to bring back, and the
                // division would be by zero.
                const double unmultiply = sum[3] > 0 ? 255 / sum[3] : 0;
                ASSERT_NEAR(got.r, sum[0] * unmultiply, 1)
                    << c.w << "x" << c.h << " " << x << "," << y;
                ASSERT_NEAR(got.g, sum[1] * unmultiply, 1)
                    << c.w << "x" << c.h << " " << x << "," << y;
                ASSERT_NEAR(got.b, sum[2] * unmultiply, 1)
                    << c.w << "x" << c.h << " " << x << "," << y;
                ASSERT_NEAR(got.a, sum[3] * 255, 1) << c.w << "x" << c.h << " " << x << "," << y;
            }
        }
    }
}

TEST(ImageResamplerTest, TransparentTexelsDoNotDarkenEdgesAndNeighboursDoNotBleed) {
    // Left half opaque red, right half transparent black; a green column beyond the rectangle.
    Image source(makeSurface(9, 4, [](int x, int) {
        return x == 8 ? Rgba{0, 255, 0, 255} : x < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0};
    }));
    Image out(engine::ImageResampler::resample(source.surface, {0, 0, 8, 4}, 4, 2, false, false));
    // Output column 2 is centred at source x 5 and reaches texels 3 to 6 with weights 0.125,
    // 0.375, 0.375 and 0.125. Only texel 3 is red, so alpha is about 32 while the colour stays
    // full red.
    const Rgba edge = out.at(2, 0);
    EXPECT_GT(edge.a, 0);
    EXPECT_LT(edge.a, 255);
    EXPECT_EQ(edge.r, 255); // premultiplied filtering keeps the colour
    // Column 3 would reach the green texel 8 with weight 0.125, but the tap is clamped to texel 7,
    // the last in the rectangle.
    EXPECT_EQ(out.at(3, 1).g, 0);
    EXPECT_EQ(out.at(3, 1).a, 0);
    EXPECT_EQ(out.at(0, 0).r, 255);
    EXPECT_EQ(out.at(0, 0).a, 255);
}

TEST(ImageResamplerTest, EmptyRequestsGiveNothing) {
    Image source(makeSurface(4, 4, [](int, int) { return Rgba{1, 2, 3, 4}; }));
    // Zero width leaves nothing to make; the rectangle at (8, 8) below shares no texel with the 4
    // x 4 picture.
    EXPECT_EQ(engine::ImageResampler::resample(source.surface, {0, 0, 4, 4}, 0, 4, false, false),
              nullptr);
    EXPECT_EQ(engine::ImageResampler::resample(source.surface, {8, 8, 4, 4}, 4, 4, false, false),
              nullptr);
}

} // namespace
