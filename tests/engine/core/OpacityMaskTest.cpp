// The one bit a texel that stands in for a GPU texture's pixels when a frame asks whether a
// drawing hides what lies under it.
#include "engine/core/OpacityMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::OpacityMask;
using engine::Rect;
using engine::TexelBox;

constexpr int kWidth = 150;
constexpr int kHeight = 12;
constexpr int kPitch = kWidth * 4 + 8; // rows padded, as a surface's may be

// Opaque but for a few holes, placed about the 64-texel word edges of a 150-wide row.
bool hole(int x, int y) {
    return (x == 63 && y == 2) || (x == 64 && y == 5) || (x == 127 && y == 9) ||
           (x == 149 && y == 0) || (x == 0 && y == 11) || (x == 100 && y == 7);
}

std::vector<unsigned char> holesImage() {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kPitch) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* texel = &rgba[static_cast<std::size_t>(y * kPitch + x * 4)];
            texel[0] = static_cast<unsigned char>(x);
            texel[1] = 255; // colour channels at full never count as alpha
            texel[2] = 255;
            texel[3] = hole(x, y) ? 254 : 255;
        }
    }
    return rgba;
}

bool scanned(const TexelBox& box) {
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, kHeight); ++y) {
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, kWidth); ++x) {
            if (hole(x, y)) {
                return false;
            }
        }
    }
    return true;
}

TEST(OpacityMaskTest, AgreesWithAScanOfThePixelsForEveryRectangle) {
    const std::vector<unsigned char> rgba = holesImage();
    const OpacityMask mask(rgba.data(), kWidth, kHeight, kPitch);
    EXPECT_LE(mask.bytes(), std::size_t{3 * 8 * kHeight}); // three words a row
    int opaque = 0;
    int checked = 0;
    for (int x = -2; x < 152; x += 3) {
        for (int w = 1; x + w <= 156; w += 7) {
            for (int y = -1; y < 13; y += 2) {
                for (int h = 1; h <= 6; h += 5) {
                    const TexelBox box{x, y, w, h};
                    ASSERT_EQ(mask.opaque(box), scanned(box))
                        << x << "," << y << " " << w << "x" << h;
                    opaque += mask.opaque(box);
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(opaque, 0);
    EXPECT_LT(opaque, checked);
    EXPECT_TRUE(mask.opaque({200, 0, 5, 5})) << "nothing of the image inside";
}

// A region in texels (fractions from scaling and the filter's margin) is judged by every
// texel it touches within the image; one that touches none tells nothing.
TEST(OpacityMaskTest, ARegionIsJudgedByEveryTexelItTouches) {
    const std::vector<unsigned char> rgba = holesImage();
    const OpacityMask mask(rgba.data(), kWidth, kHeight, kPitch);
    const struct {
        const char* what;
        Rect region;
        bool opaque;
    } cases[] = {
        {"inside, between holes", Rect(1.5f, 0.5f, 60, 1.2f), true},
        {"ends a hair into the hole's texel", Rect(1, 2, 62.01f, 1), false},
        {"thin, across a hole", Rect(63.99f, 5.5f, 4, 0.2f), false},
        {"over the edges, the rest opaque", Rect(140, 8, 20, 10), true},
        {"over the edge onto a hole", Rect(140, -3, 20, 4), false},
        {"wholly outside", Rect(151, 0, 5, 5), false},
        {"empty", Rect(10, 3, 0, 2), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mask.opaqueRegion(c.region), c.opaque) << c.what;
    }
    EXPECT_FALSE(OpacityMask().opaqueRegion(Rect(0, 0, 1, 1))) << "no pixels, no answer";
}

} // namespace
