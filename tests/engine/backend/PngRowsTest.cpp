// Pictures decoded and written a row at a time: the same bytes as SDL2_image's whole-picture
// decode and save, so drawn frames and screenshots do not change.
#include "BackendTestSupport.h"
#include "engine/backend/ImageDecoder.h"
#include "engine/backend/PngWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using backendtest::makeSurface;
using backendtest::Rgba;
using backendtest::writeImage;
using engine::ImageDecoder;
using testsupport::TempDir;

// The casts wrap modulo 256, so neighbouring pixels differ strongly: x = 12, y = 6 gives red 510 -
// 256 = 254. Alpha varies too, starting at 3 for x = 0, so colour lost in nearly transparent
// pixels would show up.
Rgba noise(int x, int y) {
    return {Uint8(x * 37 + y * 11), Uint8(x * y), Uint8(255 - y * 9), Uint8(x * 29 + 3)};
}

// Collects the decoded rows into one packed buffer without padding. The outcome goes to result and
// the reason for a failure to error; after a failure the buffer may hold the rows that came before
// it.
std::vector<Uint8> rowsOf(const std::string& path, int w, int h, ImageDecoder::Rows& result,
                          std::string& error) {
    std::vector<Uint8> pixels;
    result = ImageDecoder::decodeRows(
        path, w, h,
        [&](int y, const Uint8* rgba) {
            // Rows must arrive from top to bottom, once each: when row y comes, exactly y rows are
            // stored. For a width of 13, row 2 expects 104 bytes.
            EXPECT_EQ(static_cast<std::size_t>(y) * w * 4, pixels.size());
            pixels.insert(pixels.end(), rgba, rgba + w * 4);
        },
        error);
    return pixels;
}

TEST(PngRowsTest, RowsAreTheBytesOfTheWholeDecode) {
    TempDir dir;
    const std::string path = writeImage(dir.file("noise.png"), 13, 7, noise);
    std::string error;
    SDL_Surface* whole = ImageDecoder::decodeFile(path, error);
    ASSERT_NE(whole, nullptr) << error;
    ASSERT_EQ(whole->format->format, Uint32{SDL_PIXELFORMAT_RGBA32});
    ImageDecoder::Rows result{};
    const std::vector<Uint8> rows = rowsOf(path, 13, 7, result, error);
    // Must hold before the loop, which indexes into rows.
    ASSERT_EQ(result, ImageDecoder::Rows::Decoded) << error;
    // Compared row by row because the surface's pitch may include padding, while the collected
    // rows are 52 bytes apart.
    for (int y = 0; y < 7; ++y) {
        EXPECT_EQ(std::memcmp(&rows[y * 13 * 4],
                              static_cast<Uint8*>(whole->pixels) + y * whole->pitch, 13 * 4),
                  0)
            << "row " << y;
    }
    SDL_FreeSurface(whole);
}

// Other kinds are left to the whole decode untouched; a broken file fails with a reason.
TEST(PngRowsTest, OtherKindsAreHandedBackAndBrokenFilesFail) {
    TempDir dir;
    const std::string rgba = writeImage(dir.file("rgba.png"), 6, 4, noise);
    SDL_Surface* picture = makeSurface(6, 4, noise);
    // A copy without an alpha channel, to get a PNG of another kind.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB24, 0);
    ASSERT_EQ(IMG_SavePNG(rgb, dir.file("rgb.png").c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(picture, dir.file("photo.jpg").c_str(), 90), 0);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(picture);
    std::ifstream in(rgba, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Half the file keeps the PNG header but loses picture data, so it must count as broken and
    // not as another kind. The temporary stream closes at the end of this statement, which flushes
    // the file before it is read.
    std::ofstream(dir.file("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    struct Case {
        std::string file;
        int w, h;
        ImageDecoder::Rows want;
    };
    // The third case asks for 6 x 5 from a 6 x 4 file: a size other than the expected one is also
    // handed back.
    for (const Case& c : {Case{"rgb.png", 6, 4, ImageDecoder::Rows::OtherKind},
                          Case{"photo.jpg", 6, 4, ImageDecoder::Rows::OtherKind},
                          Case{"rgba.png", 6, 5, ImageDecoder::Rows::OtherKind},
                          Case{"cut.png", 6, 4, ImageDecoder::Rows::Failed},
                          Case{"missing.png", 6, 4, ImageDecoder::Rows::Failed}}) {
        std::string error;
        ImageDecoder::Rows result{};
        const std::vector<Uint8> rows = rowsOf(dir.file(c.file), c.w, c.h, result, error);
        EXPECT_EQ(result, c.want) << c.file;
        // No row may have been delivered here, so a caller can turn to the whole decode with
        // nothing to undo.
        if (c.want == ImageDecoder::Rows::OtherKind) {
            EXPECT_TRUE(rows.empty()) << c.file;
        } else {
            EXPECT_FALSE(error.empty()) << c.file;
        }
    }
}

TEST(PngRowsTest, WrittenRowsGiveTheBytesSdlImageSaves) {
    SDL_Surface* picture = makeSurface(17, 9, noise);
    TempDir dir;
    ASSERT_EQ(IMG_SavePNG(picture, dir.file("theirs.png").c_str()), 0);
    std::ifstream in(dir.file("theirs.png"), std::ios::binary);
    const std::vector<unsigned char> theirs{std::istreambuf_iterator<char>(in), {}};

    std::vector<unsigned char> ours;
    std::string error;
    ASSERT_TRUE(engine::PngWriter::encode(
        17, 9,
        [&](int y, Uint8* rgba) {
            // The writer asks for each row by number and this fills its buffer with 17 * 4 bytes,
            // leaving out any padding in the surface.
            std::memcpy(rgba, static_cast<Uint8*>(picture->pixels) + y * picture->pitch, 17 * 4);
        },
        ours, error))
        << error;
    // Whole files are compared, so filters, compression and chunks must agree as well as the
    // pixels.
    EXPECT_EQ(ours, theirs);
    SDL_FreeSurface(picture);
}

} // namespace
