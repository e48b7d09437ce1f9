// Where a picture's texels show: what blending them can change and what they hide.
#include "engine/backend/TexelBounds.h"
#include "BackendTestSupport.h"

#include <gtest/gtest.h>

namespace {

using backendtest::Rgba;

TEST(TexelBoundsTest, VisibleBoxAndSolidRowsOfARegion) {
    // 12 x 10: a ring of alpha 0 round a translucent frame round opaque rows 4 to 6, whose
    // row 5 has one translucent texel at x 8.
    SDL_Surface* pixels = backendtest::makeSurface(12, 10, [](int x, int y) {
        if (x < 2 || x >= 10 || y < 2 || y >= 8) {
            return Rgba{9, 9, 9, 0};
        }
        // Row 5 is opaque only for x 3 to 7, so rows 4 to 6 form one run only in an area that
        // leaves out column 8.
        const bool solid = y >= 4 && y <= 6 && x >= 3 && x <= 8 && !(y == 5 && x == 8);
        return Rgba{200, 100, 50, static_cast<Uint8>(solid ? 255 : 128)};
    });
    struct Case {
        const char* what;
        // All in the picture's coordinates. An expected width of 0 means that there is nothing to
        // find.
        SDL_Rect area, visible, solidRows;
    };
    // A solid row must be opaque right across. Columns 3 to 7 give rows 4 to 6; with column 8,
    // rows 4 and 6 remain as runs of one and the first is taken. An area past the edges is cut to
    // the picture, so from (6, 6) only x up to 9 and y up to 7 show.
    const Case cases[] = {
        {"the whole picture", {0, 0, 12, 10}, {2, 2, 8, 6}, {0, 0, 0, 0}},
        {"the opaque columns", {3, 0, 5, 10}, {3, 2, 5, 6}, {3, 4, 5, 3}},
        {"up to the translucent texel: the first of the tallest runs",
         {3, 0, 6, 10},
         {3, 2, 6, 6},
         {3, 4, 6, 1}},
        {"only alpha 0", {0, 0, 2, 10}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"reaching out of the picture", {6, 6, 20, 20}, {6, 6, 4, 2}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const engine::TexelBounds::Shown shown = engine::TexelBounds::of(*pixels, c.area);
        // An empty box has no meaningful position, so only its emptiness is checked.
        const bool visible = c.visible.w == 0
                                 ? shown.visible.w == 0 || shown.visible.h == 0
                                 : SDL_RectEquals(&shown.visible, &c.visible) == SDL_TRUE;
        const bool solid = c.solidRows.w == 0
                               ? shown.solidRows.h == 0
                               : SDL_RectEquals(&shown.solidRows, &c.solidRows) == SDL_TRUE;
        EXPECT_TRUE(visible) << c.what << ": visible " << shown.visible.x << "," << shown.visible.y
                             << " " << shown.visible.w << "x" << shown.visible.h;
        EXPECT_TRUE(solid) << c.what << ": solid " << shown.solidRows.x << "," << shown.solidRows.y
                           << " " << shown.solidRows.w << "x" << shown.solidRows.h;
    }
    SDL_FreeSurface(pixels);
}

} // namespace
