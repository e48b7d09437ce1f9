/*
 * Draws small made-up pictures with the OpenGL ES 2 renderer into an off-screen context and reads
 * the pixels back to check placement, blending, text sizes, refused files and recovery in a new
 * context. The fixture makes the context first, then tells the renderer of it and of the output
 * size; a frame then runs from beginFrame() through the draws to endFrame() before its pixels are
 * read. Pictures are written as PNG files to the temporary folder, loaded from there and held for
 * the whole case. The autorelease pool is drained after each case, while the renderer still lives.
 */
#include "engine/backend/gles/GlesRenderer.h"
#include "engine/backend/SoftwareRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "tests/support/OffscreenGl.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using engine::Color4B;
using engine::DrawQuad;
using engine::GlesRenderer;
using engine::Rect;
using Pixel = std::array<int, 4>;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// The same colour as kBlue, which is therefore what a pixel covered by nothing is compared with.
const Color4B kClear{0, 0, 255, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};

std::string fontPath() {
    return std::string(BERRY_STAGED_ASSET_DIR) + "/res/Avengeance Mightiest Avenger.ttf";
}

void expectNear(const Pixel& actual, const Pixel& expected, int tolerance, const char* what) {
    // Alpha is left out: only red, green and blue are compared.
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(actual[c], expected[c], tolerance)
            << what << " channel " << c << " (" << actual[0] << "," << actual[1] << "," << actual[2]
            << ")";
    }
}

class GlesRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() keeps the case itself from running, so nothing is drawn
        // without a context.
        ASSERT_TRUE(gl_.ok()) << "no off-screen GLES2 context";
        renderer_.contextCreated();
        renderer_.setOutputSize(kWidth, kHeight);
    }
    // Textures made in a case wait in the pool: released while their renderer lives, and not
    // left over for the end of the program when the case runs last.
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    // An image file made for the test, rows top down, loaded by the renderer under test.
    engine::Texture* image(const std::string& name, int width, int height,
                           const std::vector<Pixel>& pixels) {
        std::vector<unsigned char> bytes;
        for (const Pixel& p : pixels) {
            bytes.insert(bytes.end(), p.begin(), p.end());
        }
        const std::string path = ::testing::TempDir() + "gles_" + name + ".png";
        EXPECT_TRUE(stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4));
        // The file stays on disk after loading, since the texture may have to be made again from
        // it in a new context.
        engine::Texture* texture = renderer_.loadTexture(path);
        // This reference keeps the returned raw pointer valid for the whole case, whatever the
        // pool releases.
        held_.emplace_back(texture);
        return texture;
    }

    // 2 x 2: red, green on top; blue, white below.
    engine::Texture* quadImage() { return image("quad", 2, 2, {kRed, kGreen, kBlue, kWhite}); }

    void drawFrame(const std::vector<DrawQuad>& quads) {
        renderer_.beginFrame(kClear);
        for (const DrawQuad& quad : quads) {
            renderer_.draw(quad);
        }
        renderer_.endFrame();
    }

    // The destination is in design units with y upwards; flips, tint and opacity keep DrawQuad's
    // defaults.
    static DrawQuad quadOf(engine::Texture* texture, Rect source, Rect destination) {
        DrawQuad quad;
        quad.texture = texture;
        quad.source = source;
        quad.destination = destination;
        return quad;
    }

    // The order of these three matters: members are destroyed from the last to the first, so the
    // held textures go before their renderer, and the renderer before the context it draws with.
    OffscreenGl gl_{kWidth, kHeight};
    GlesRenderer renderer_;
    std::vector<engine::RefPtr<engine::Texture>> held_;
};

TEST_F(GlesRendererTest, TexelsLandWhereTheViewMappingPutsThemUprightOrFlipped) {
    struct Case {
        const char* name;
        float scale, offsetX, offsetY;
        bool flipX, flipY;
        Pixel upperLeft, upperRight, lowerLeft, lowerRight;
    };
    const Case cases[] = {
        {"plain", 1, 0, 0, false, false, kRed, kGreen, kBlue, kWhite},
        {"scaled and offset", 2, -10, 4, false, false, kRed, kGreen, kBlue, kWhite},
        {"flipped x", 1, 0, 0, true, false, kGreen, kRed, kWhite, kBlue},
        {"flipped y", 1, 0, 0, false, true, kBlue, kWhite, kRed, kGreen},
        {"flipped both", 1, 0, 0, true, true, kWhite, kBlue, kGreen, kRed},
    };
    engine::Texture* texture = quadImage();
    ASSERT_NE(texture, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer_.setViewMapping(c.scale, c.offsetX, c.offsetY);
        DrawQuad quad = quadOf(texture, Rect(0, 0, 2, 2), Rect(10, 5, 10, 8));
        quad.flipX = c.flipX;
        quad.flipY = c.flipY;
        drawFrame({quad});
        // Output pixels of the destination's corners (GL counts rows from the bottom).
        const int left = static_cast<int>(10 * c.scale + c.offsetX);
        const int right = static_cast<int>(20 * c.scale + c.offsetX) - 1;
        const int bottom = static_cast<int>(5 * c.scale + c.offsetY);
        const int top = static_cast<int>(13 * c.scale + c.offsetY) - 1;
        expectNear(gl_.pixel(left, top), c.upperLeft, 1, "upper left");
        expectNear(gl_.pixel(right, top), c.upperRight, 1, "upper right");
        expectNear(gl_.pixel(left, bottom), c.lowerLeft, 1, "lower left");
        expectNear(gl_.pixel(right, bottom), c.lowerRight, 1, "lower right");
        expectNear(gl_.pixel(left - 1, bottom), kBlue, 0, "outside (clear)");
        expectNear(gl_.pixel(right + 1, top + 1), kBlue, 0, "outside (clear)");
    }
}

TEST_F(GlesRendererTest, EdgesAreRoundedToWholePixels) {
    engine::Texture* texture = image("white", 1, 1, {kWhite});
    // Each edge is rounded by itself, not the size: 10.4 to 10 and 20.6 to 21 give 11 columns
    // though the width is 10.2, while 10.6 to 11 and 16.4 to 16 give 5 rows though the height is
    // 5.8. Quads that share an edge thus meet without a gap or an overlap.
    drawFrame({quadOf(texture, Rect(0, 0, 1, 1), Rect(10.4f, 10.6f, 10.2f, 5.8f))});
    // x 10.4 .. 20.6 covers pixels 10 to 20; y 10.6 .. 16.4 covers rows 11 to 15.
    expectNear(gl_.pixel(9, 12), kBlue, 0, "left of it");
    expectNear(gl_.pixel(10, 12), kWhite, 0, "first column");
    expectNear(gl_.pixel(20, 12), kWhite, 0, "last column");
    expectNear(gl_.pixel(21, 12), kBlue, 0, "right of it");
    expectNear(gl_.pixel(15, 10), kBlue, 0, "below it");
    expectNear(gl_.pixel(15, 11), kWhite, 0, "first row");
    expectNear(gl_.pixel(15, 15), kWhite, 0, "last row");
    expectNear(gl_.pixel(15, 16), kBlue, 0, "above it");
}

TEST_F(GlesRendererTest, TintOpacityAndImageAlphaBlendOverWhatIsBelow) {
    engine::Texture* white = image("white", 1, 1, {kWhite});
    engine::Texture* halfRed = image("half_red", 1, 1, {{255, 0, 0, 128}});
    DrawQuad tinted = quadOf(white, Rect(0, 0, 1, 1), Rect(0, 0, 10, 10));
    tinted.color = {255, 128, 0};
    tinted.opacity = 128;
    const DrawQuad translucent = quadOf(halfRed, Rect(0, 0, 1, 1), Rect(20, 0, 10, 10));
    // Written out instead of using drawFrame(), since fillRect() has to fall between beginFrame()
    // and endFrame().
    renderer_.beginFrame(kClear);
    renderer_.draw(tinted);
    renderer_.draw(translucent);
    renderer_.fillRect(Rect(40, 0, 10, 10), {255, 255, 0, 64});
    renderer_.endFrame();
    // Opacity 128 / 255 is about 0.5: the tint 255, 128, 0 gives 128 and 64, and 127 is left of
    // the blue below. The fill's alpha of 64 is about a quarter, so it adds 64 to red and green
    // and leaves 191 of the blue.
    expectNear(gl_.pixel(5, 5), {128, 64, 127, 255}, 2, "tinted at half opacity");
    expectNear(gl_.pixel(25, 5), {128, 0, 127, 255}, 2, "half transparent texels");
    expectNear(gl_.pixel(45, 5), {64, 64, 191, 255}, 2, "translucent fill");
}

TEST_F(GlesRendererTest, AFrameOfASheetNeverShowsItsNeighbour) {
    // 4 x 2: a red frame on the left, a green frame on the right.
    engine::Texture* sheet =
        image("sheet", 4, 2, {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen});
    // Two texels squeezed into one pixel, fractional edges and a strong enlargement: in each a
    // filter could reach from column 2 into the red column 1.
    for (Rect destination : {Rect(0, 0, 1, 1), Rect(3.3f, 2.7f, 7, 9), Rect(12, 0, 40, 40)}) {
        drawFrame({quadOf(sheet, Rect(2, 0, 2, 2), destination)});
        const std::vector<unsigned char> pixels = gl_.pixelsTopDown();
        // Four bytes a pixel, red first. Neither the clear colour nor the green frame has any red,
        // so red can only come from the neighbour.
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            ASSERT_LT(pixels[i], 4) << "red bled in at pixel " << i / 4;
        }
        // Shows that the frame was drawn at all, as an empty picture would pass the check for red.
        EXPECT_EQ(gl_.pixel(static_cast<int>(destination.midX()),
                            static_cast<int>(destination.midY()))[1],
                  255);
    }
}

TEST_F(GlesRendererTest, TexturesComeBackInANewContext) {
    engine::Texture* texture = quadImage();
    engine::Texture* text = renderer_.renderText(fontPath(), 20, "Hi");
    ASSERT_NE(text, nullptr);
    // Only image() holds what it makes, so the text is held here by hand.
    held_.emplace_back(text);
    const auto drawBoth = [&] {
        drawFrame({quadOf(texture, Rect(0, 0, 2, 2), Rect(0, 0, 20, 20)),
                   quadOf(text,
                          Rect(0, 0, static_cast<float>(text->width()),
                               static_cast<float>(text->height())),
                          Rect(24, 0, static_cast<float>(text->width()),
                               static_cast<float>(text->height())))});
        return gl_.pixelsTopDown();
    };
    const std::vector<unsigned char> before = drawBoth();
    ASSERT_EQ(renderer_.generation(), 1u);
    renderer_.contextCreated(); // the old context was kept: nothing to make again
    EXPECT_EQ(renderer_.generation(), 1u);

    // A new context has none of the old one's textures, so image and glyphs have to be made again
    // behind the same Texture pointers, and the picture must match byte for byte.
    gl_.recreate();
    renderer_.contextCreated();
    EXPECT_EQ(renderer_.generation(), 2u);
    EXPECT_EQ(drawBoth(), before);
}

// GL cannot read a texture back: which texels are opaque comes from the decode, and holds in
// a new context. A frame under an opaque drawing is then known to show nothing new.
TEST_F(GlesRendererTest, TexturesTellWhichOfTheirTexelsAreOpaque) {
    // 3 x 2: opaque but for a half-transparent texel at the upper right.
    engine::Texture* sheet =
        image("mask", 3, 2, {kRed, kGreen, {255, 0, 0, 128}, kBlue, kWhite, kRed});
    // Rows count from the top. The sliver ends at 1 + 1.05 = 2.05, and touching column 2 at all is
    // enough for a no. Parts beyond the image are ignored, so the fourth region comes down to the
    // opaque lower row, but a region without a single texel does not count as opaque.
    const struct {
        const char* what;
        Rect texels;
        bool opaque;
    } cases[] = {
        {"the two opaque columns", Rect(0, 0, 2, 2), true},
        {"the lower row", Rect(0, 1, 3, 1), true},
        {"a sliver of the translucent texel", Rect(1, 0, 1.05f, 1), false},
        {"past the edges, the lower row within", Rect(-1, 1, 5, 3), true},
        {"outside the image", Rect(4, 0, 2, 2), false},
    };
    const auto expectCases = [&](const char* when) {
        for (const auto& c : cases) {
            EXPECT_EQ(sheet->isOpaqueRegion(c.texels), c.opaque) << c.what << ", " << when;
        }
    };
    expectCases("as loaded");
    const DrawQuad whole = quadOf(sheet, Rect(0, 0, 3, 2), Rect(0, 0, 30, 20));
    drawFrame({whole});
    gl_.recreate();
    renderer_.contextCreated();
    drawFrame({whole});
    expectCases("in a new context");

    engine::RefPtr<engine::Texture> text(renderer_.renderText(fontPath(), 30, "Hi"));
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->isOpaqueRegion(
        Rect(0, 0, static_cast<float>(text->width()), static_cast<float>(text->height()))))
        << "glyph edges blend";

    // Its file gone, a texture that cannot be made again in a new context draws nothing, so
    // it hides nothing either.
    engine::Texture* lost = image("lost", 1, 1, {kWhite});
    // Opaque at first, so the no at the end is due to the lost file.
    ASSERT_TRUE(lost->isOpaqueRegion(Rect(0, 0, 1, 1)));
    std::remove((::testing::TempDir() + "gles_lost.png").c_str());
    gl_.recreate();
    renderer_.contextCreated();
    // Swallows what may be logged about the missing file; the former sink returns right after the
    // frame.
    engine::LogSink previous = engine::setLogSink([](const std::string&) {});
    drawFrame({quadOf(lost, Rect(0, 0, 1, 1), Rect(0, 0, 10, 10))});
    engine::setLogSink(previous);
    EXPECT_FALSE(lost->isOpaqueRegion(Rect(0, 0, 1, 1)));
}

TEST_F(GlesRendererTest, TextHasTheMeasuresOfTheDesktopRenderer) {
    auto reference = engine::SoftwareRenderer::create(kWidth, kHeight);
    ASSERT_TRUE(reference);
    // The empty string has to give a texture as well, and the line break has to add to the height
    // as it does in the reference. Small differences in pixels are allowed.
    for (const char* text : {"Level 10", "x", "", "two\nlines", "3 0 0 0"}) {
        SCOPED_TRACE(text);
        engine::RefPtr<engine::Texture> mine(renderer_.renderText(fontPath(), 36, text));
        engine::RefPtr<engine::Texture> theirs(reference->renderText(fontPath(), 36, text));
        ASSERT_TRUE(mine && theirs);
        EXPECT_NEAR(mine->width(), theirs->width(), 3);
        EXPECT_NEAR(mine->height(), theirs->height(), 2);
    }
    engine::AutoreleasePool::instance().drain(); // while `reference` lives
}

TEST_F(GlesRendererTest, UnreadableFilesAreNamedInTheLog) {
    std::vector<std::string> lines;
    engine::LogSink previous =
        engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    const std::string missing = ::testing::TempDir() + "no_such_image.png";
    EXPECT_EQ(renderer_.loadTexture(missing), nullptr);
    EXPECT_EQ(renderer_.renderText(::testing::TempDir() + "no_such_font.ttf", 20, "x"), nullptr);
    // Put back before the first ASSERT: that can return early, and the sink would then keep a
    // reference to a vector that is gone.
    engine::setLogSink(previous);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(missing), std::string::npos);
    EXPECT_NE(lines[1].find("no_such_font.ttf"), std::string::npos);
}

// The header is read before anything is decoded: a foreign format or a picture larger than a
// texture is refused by name, and never allocated.
TEST_F(GlesRendererTest, ForeignOrOversizedPicturesAreRefusedFromTheirHeader) {
    // Signature, chunk length and type, then 13 bytes of IHDR: 8 + 4 + 4 + 13 = 29. The length is
    // passed because the literal holds zero bytes and would otherwise end at the first. 0x1f40 is
    // 8000, which as RGBA would take 256 million bytes. Only zeros follow, so the refusal has
    // nothing but the header to go by.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x1f\x40\0\0\x1f\x40\x08\x06\0\0\0", 29);
    huge += std::string(64, '\0');
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"drawing.png", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>", ""},
        {"huge.png", huge, "8000 x 8000 pixels, over 4096 x 4096"},
    };
    for (const auto& c : cases) {
        const std::string path = ::testing::TempDir() + c.name;
        // Binary mode keeps the line ends inside the PNG signature unchanged.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::vector<std::string> lines;
        engine::LogSink previous =
            engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
        EXPECT_EQ(renderer_.loadTexture(path), nullptr) << c.name;
        engine::setLogSink(previous);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        std::remove(path.c_str());
    }
}

} // namespace
