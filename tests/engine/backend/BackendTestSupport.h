/*
 * Helpers for checking rendered pictures in backend tests: they build surfaces from a colour
 * function, read single pixels and compare whole pictures, either byte for byte or against a
 * stored PNG within a tolerance. Pixels are handled as RGBA32, four bytes in the order red, green,
 * blue, alpha, so surfaces given to these helpers must already have that format. The comparisons
 * return a gtest AssertionResult, so a failed EXPECT_TRUE prints what differed. Surfaces passed in
 * stay the caller's to free.
 */
#pragma once

#include "engine/backend/SoftwareRenderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace backendtest {

using testsupport::LogCapture;
using testsupport::TempDir;

// The members stand in the order of the bytes of an RGBA32 pixel in memory.
struct Rgba {
    Uint8 r, g, b, a;
};

// The coordinates are not checked, so x and y must lie inside the surface. Rows are found by
// pitch, which may be larger than w * 4: with a pitch of 48, pixel (3, 2) starts at byte 2 * 48 +
// 3 * 4 = 108.
inline Rgba pixelAt(SDL_Surface* surface, int x, int y) {
    const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// An RGBA32 surface whose pixels come from `colour(x, y)`; the caller frees it.
inline SDL_Surface* makeSurface(int w, int h, const std::function<Rgba(int x, int y)>& colour) {
    // RGBA32 names a byte order rather than a packed layout, so writing bytes 0 to 3 as r, g, b, a
    // is right on little and big endian machines alike.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = colour(x, y);
            auto* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return surface;
}

// Whether two RGBA32 pictures are the same size and hold the same bytes.
inline ::testing::AssertionResult sameRgba(SDL_Surface* got, SDL_Surface* want) {
    // Only the format of got is tested; want is taken to be RGBA32. The sizes must agree before
    // the rows are compared, or the loop could read past the smaller picture.
    if (got->format->format != SDL_PIXELFORMAT_RGBA32 || got->w != want->w || got->h != want->h) {
        return ::testing::AssertionFailure()
               << SDL_GetPixelFormatName(got->format->format) << " " << got->w << " x " << got->h
               << " against " << want->w << " x " << want->h;
    }
    for (int y = 0; y < got->h; ++y) {
        // Rows are compared one at a time over w * 4 bytes, because the two pitches may differ and
        // padding at the end of a row is not part of the picture.
        if (std::memcmp(static_cast<Uint8*>(got->pixels) + y * got->pitch,
                        static_cast<Uint8*>(want->pixels) + y * want->pitch,
                        static_cast<std::size_t>(got->w) * 4) != 0) {
            return ::testing::AssertionFailure() << "row " << y << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// The same image written as a PNG at `path`.
inline std::string writeImage(const std::string& path, int w, int h,
                              const std::function<Rgba(int x, int y)>& colour) {
    SDL_Surface* surface = makeSurface(w, h, colour);
    IMG_SavePNG(surface, path.c_str());
    // The surface is only needed for writing, and returning the path lets a test pass the call
    // straight to whatever loads the image.
    SDL_FreeSurface(surface);
    return path;
}

// Compares a rendered frame with tests/engine/backend/ref/NAME.png, allowing `tolerance` per
// channel. On a mismatch the frame is written as actual_NAME.png in the build folder.
// BERRY_UPDATE_REFERENCES=1 writes the frame as the new reference instead.
inline ::testing::AssertionResult matchesReference(SDL_Surface* frame, const std::string& name,
                                                   int tolerance = 2) {
    // Both folder macros have to be defined by the build; references live in the source tree and
    // mismatched frames go to the build tree.
    const std::string reference =
        std::string(BERRY_SOURCE_DIR) + "/tests/engine/backend/ref/" + name + ".png";
    const std::string actual = std::string(BERRY_BINARY_DIR) + "/actual_" + name + ".png";
    // Only a value starting with 1 switches to writing; unset, empty or 0 compares as usual.
    if (const char* update = std::getenv("BERRY_UPDATE_REFERENCES"); update && *update == '1') {
        IMG_SavePNG(frame, reference.c_str());
        // An updating run succeeds without comparing anything, so it says nothing about whether
        // the frame is right.
        return ::testing::AssertionSuccess() << "reference written: " << reference;
    }
    SDL_Surface* loaded = IMG_Load(reference.c_str());
    if (!loaded) {
        // Without a reference the test fails, but the frame is saved so that it can be looked at
        // and adopted.
        IMG_SavePNG(frame, actual.c_str());
        return ::testing::AssertionFailure()
               << "no reference " << reference << " (frame written to " << actual
               << "; BERRY_UPDATE_REFERENCES=1 makes it the reference)";
    }
    // A PNG may load in another pixel format, such as three bytes per pixel, which pixelAt would
    // misread.
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::string problem;
    if (expected->w != frame->w || expected->h != frame->h) {
        // A problem set here also keeps the loop below from starting, so pixels are never read
        // outside the smaller picture.
        problem = "size differs";
    }
    int bad = 0;
    for (int y = 0; problem.empty() && y < frame->h; ++y) {
        for (int x = 0; x < frame->w; ++x) {
            const Rgba a = pixelAt(frame, x, y);
            const Rgba e = pixelAt(expected, x, y);
            // Uint8 values are promoted to int before subtracting, so a difference may be negative
            // and abs works as meant. With a tolerance of 2, 100 against 102 passes and 100
            // against 103 does not; one channel too far off is enough to fail the pixel.
            if (std::abs(a.r - e.r) > tolerance || std::abs(a.g - e.g) > tolerance ||
                std::abs(a.b - e.b) > tolerance || std::abs(a.a - e.a) > tolerance) {
                // Only the first differing pixel is described, which keeps the message short.
                if (bad++ == 0) {
                    problem = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                              std::to_string(a.r) + "," + std::to_string(a.g) + "," +
                              std::to_string(a.b) + "," + std::to_string(a.a) + ", expected " +
                              std::to_string(e.r) + "," + std::to_string(e.g) + "," +
                              std::to_string(e.b) + "," + std::to_string(e.a);
                }
            }
        }
    }
    // Freed before the result is decided, so both ways out below leave nothing behind.
    SDL_FreeSurface(expected);
    if (problem.empty()) {
        return ::testing::AssertionSuccess();
    }
    IMG_SavePNG(frame, actual.c_str());
    return ::testing::AssertionFailure()
           << name << ": " << problem << " (" << bad << " pixels off); frame written to " << actual;
}

} // namespace backendtest
