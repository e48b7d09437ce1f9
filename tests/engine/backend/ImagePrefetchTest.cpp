// Images decoded ahead on a worker, with the opacity mask that stands in for their pixels on
// a GPU.
#include "engine/backend/ImagePrefetch.h"
#include "BackendTestSupport.h"
#include "engine/backend/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using backendtest::makeSurface;
using backendtest::Rgba;
using backendtest::writeImage;
using engine::ImagePrefetch;
using testsupport::TempDir;

// Opaque but for a few holes, placed about the 64-texel word edges of a 150-wide row.
Rgba holes(int x, int y) {
    const bool hole = (x == 63 && y == 2) || (x == 64 && y == 5) || (x == 127 && y == 9) ||
                      (x == 149 && y == 0) || (x == 0 && y == 11) || (x == 100 && y == 7);
    return {Uint8(x), Uint8(y), 9, Uint8(hole ? 254 : 255)};
}

class ImagePrefetchTest : public ::testing::Test {
protected:
    // What the worker's image must be: the whole-picture decode, as RGBA32.
    static void expectSamePixels(SDL_Surface* got, const std::string& path) {
        std::string error;
        SDL_Surface* decoded = engine::ImageDecoder::decodeFile(path, error);
        ASSERT_NE(decoded, nullptr) << error;
        SDL_Surface* want = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        ASSERT_NE(got, nullptr) << path;
        EXPECT_TRUE(backendtest::sameRgba(got, want)) << path;
        SDL_FreeSurface(want);
    }

    TempDir dir;
};

TEST_F(ImagePrefetchTest, ImagesComeAsTheyDecodeWhoeverDecodesThem) {
    const std::string big = writeImage(dir.file("big.png"), 150, 12, holes);
    // Not an 8-bit RGBA PNG: the whole-picture decode, converted.
    SDL_Surface* rgb = makeSurface(9, 5, [](int x, int y) {
        return Rgba{Uint8(x * 20), 7, Uint8(y), 255};
    });
    SDL_Surface* asRgb = SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_RGB24, 0);
    const std::string jpeg = dir.file("photo.jpg");
    ASSERT_EQ(IMG_SaveJPG(asRgb, jpeg.c_str(), 90), 0);
    SDL_FreeSurface(asRgb);
    SDL_FreeSurface(rgb);
    const std::string broken = dir.file("broken.png");
    std::ofstream(broken) << "\x89PNG\r\n\x1a\n but no more";

    ImagePrefetch prefetch;
    std::vector<std::shared_ptr<ImagePrefetch::Job>> jobs;
    for (int round = 0; round < 20; ++round) { // taken at once, under way or queued
        jobs.push_back(prefetch.request(big, 150, 12));
    }
    const auto photo = prefetch.request(jpeg, 9, 5);
    const auto bad = prefetch.request(broken, 4, 4);
    const auto missing = prefetch.request(dir.file("missing.png"), 4, 4);
    for (const auto& job : jobs) {
        ImagePrefetch::Image image = prefetch.take(*job);
        expectSamePixels(image.pixels, big);
        EXPECT_FALSE(image.mask.opaque({60, 0, 10, 12}));
        EXPECT_TRUE(image.mask.opaque({1, 0, 60, 12}));
        SDL_FreeSurface(image.pixels);
    }
    ImagePrefetch::Image image = prefetch.take(*photo);
    expectSamePixels(image.pixels, jpeg);
    EXPECT_TRUE(image.mask.opaque({0, 0, 9, 5}));
    SDL_FreeSurface(image.pixels);
    for (const auto& job : {bad, missing}) {
        image = prefetch.take(*job);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_FALSE(image.error.empty());
        EXPECT_FALSE(prefetch.decoded(*job)) << "a fault is never ready to upload";
    }
}

TEST_F(ImagePrefetchTest, ImagesNotTakenAreDroppedAndTheWorkerComesBack) {
    const std::string path = writeImage(dir.file("a.png"), 64, 64, holes);
    {
        ImagePrefetch prefetch;
        for (int i = 0; i < 8; ++i) {
            prefetch.drop(*prefetch.request(path, 64, 64));
        }
        auto left = prefetch.request(path, 64, 64); // still queued or decoded as it goes
        auto late = prefetch.request(path, 64, 64);
        ImagePrefetch::Image image = prefetch.take(*late);
        EXPECT_NE(image.pixels, nullptr);
        SDL_FreeSurface(image.pixels);
        // The worker ends once the queue is empty; a later request starts it again.
        while (!prefetch.decoded(*left)) {
            SDL_Delay(1);
        }
        auto again = prefetch.request(path, 64, 64);
        while (!prefetch.decoded(*again)) {
            SDL_Delay(1);
        }
        image = prefetch.take(*again);
        EXPECT_NE(image.pixels, nullptr);
        SDL_FreeSurface(image.pixels);
        for (int i = 0; i < 8; ++i) {
            (void)prefetch.request(path, 64, 64); // left to the destructor
        }
    } // the sanitizer build sees anything left behind
}

} // namespace
