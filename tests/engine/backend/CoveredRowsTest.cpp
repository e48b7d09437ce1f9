// The parts of a picture left to draw under what is painted over it opaquely.
#include "engine/backend/CoveredRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* what;
    std::vector<SDL_Rect> covers;
    std::vector<SDL_Rect> left; // of the rectangle {0, 0, 200, 120}
};

bool same(const std::vector<SDL_Rect>& a, const std::vector<SDL_Rect>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SDL_RectEquals(&a[i], &b[i])) {
            return false;
        }
    }
    return true;
}

TEST(CoveredRowsTest, CoveredBandsAndRunsWorthADrawingAreTakenOff) {
    const SDL_Rect sky{0, 0, 800, 480};
    // Two rows of ground tiles meeting edge to edge, as a level's ground is drawn.
    std::vector<SDL_Rect> ground;
    for (int x = 0; x < 800; x += 200) {
        ground.push_back({x, 320, 200, 80});
        ground.push_back({x, 400, 200, 80});
    }
    std::vector<SDL_Rect> pit = ground; // a pit of one tile in both rows
    pit.erase(pit.begin() + 2, pit.begin() + 4);
    std::vector<SDL_Rect> crack = ground; // a crack in the upper row
    crack[2] = {204, 320, 196, 80};
    const Case cases[] = {
        {"nothing over it", {}, {sky}},
        {"the ground", ground, {{0, 0, 800, 320}}},
        {"a pit in the ground", pit, {{0, 0, 800, 320}, {200, 320, 200, 160}}},
        {"a crack in the upper row", crack, {{0, 0, 800, 320}, {200, 320, 4, 80}}},
        {"a band at the top, overlapping covers out of order",
         {{480, -20, 400, 160}, {-40, 0, 640, 80}},
         {{0, 80, 480, 60}, {0, 140, 800, 340}}},
        {"a band in the middle", {{0, 160, 800, 80}}, {{0, 0, 800, 160}, {0, 240, 800, 240}}},
        {"a platform in the middle",
         {{240, 160, 320, 240}},
         {{0, 0, 800, 160}, {0, 160, 240, 240}, {560, 160, 240, 240}, {0, 400, 800, 80}}},
        {"a sliver at an edge, not worth a drawing", {{796, 0, 40, 480}}, {sky}},
        {"a small cover in the middle", {{360, 200, 40, 40}}, {sky}},
        {"all of it", {{-1, -1, 802, 482}}, {}},
        {"all of it, in a thin band and the rest", {{0, 0, 800, 2}, {0, 2, 800, 478}}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<SDL_Rect> left = engine::CoveredRows::uncovered(sky, c.covers);
        std::string got;
        for (const SDL_Rect& r : left) {
            got += " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                   std::to_string(r.w) + "x" + std::to_string(r.h);
        }
        EXPECT_TRUE(same(left, c.left)) << c.what << ":" << got;
    }
}

} // namespace
