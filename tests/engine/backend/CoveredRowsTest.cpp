// The rows of a picture left to draw under what is drawn over it unblended.
#include "engine/backend/CoveredRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* what;
    std::vector<SDL_Rect> covers;
    SDL_Rect left; // of the rectangle {0, 0, 100, 60}
};

TEST(CoveredRowsTest, OnlyBandsCoveredEdgeToEdgeAtTheTopOrBottomAreTakenOff) {
    const SDL_Rect sky{0, 0, 100, 60};
    // Two rows of ground tiles meeting edge to edge, as a level's ground is drawn.
    std::vector<SDL_Rect> ground;
    for (int x = 0; x < 100; x += 25) {
        ground.push_back({x, 40, 25, 10});
        ground.push_back({x, 50, 25, 10});
    }
    std::vector<SDL_Rect> gap = ground;
    gap[2] = {26, 40, 24, 10}; // one column of the upper row not covered
    const Case cases[] = {
        {"nothing over it", {}, sky},
        {"the ground", ground, {0, 0, 100, 40}},
        {"a gap in the upper row", gap, {0, 0, 100, 50}},
        {"a band at the top, overlapping covers out of order",
         {{60, -5, 50, 20}, {-10, 0, 80, 10}},
         {0, 10, 100, 50}},
        {"top and bottom", {{0, 0, 100, 5}, {0, 55, 100, 5}}, {0, 5, 100, 50}},
        {"a band in the middle only", {{0, 20, 100, 10}}, sky},
        {"not the full width", {{0, 50, 99, 10}}, sky},
        {"all of it", {{-1, -1, 102, 62}}, {0, 60, 100, 0}},
    };
    for (const Case& c : cases) {
        const SDL_Rect left = engine::CoveredRows::uncovered(sky, c.covers);
        EXPECT_TRUE(SDL_RectEquals(&left, &c.left) || (left.h == 0 && c.left.h == 0))
            << c.what << ": " << left.x << "," << left.y << " " << left.w << "x" << left.h;
    }
}

} // namespace
