#include "game/enemies/EnemyKinds.h"
#include "game/level/HeroPhysics.h"
#include "tools/levels/check/HeroSim.h"
#include "tools/levels/check/LevelGrid.h"
#include "tools/levels/check/LevelRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace levelcheck;

namespace {

// A map drawn as text, one character a cell: '#' ground, '@' hero start, 'o' coin, '?' gold
// block, 's' snail, 'e' the code `enemy`, '~' water, '.' open.
LevelGrid draw(const std::vector<std::string>& rows, int enemy = kTileTypeSnail) {
    std::vector<std::vector<int>> codes;
    for (const std::string& row : rows) {
        codes.emplace_back();
        for (char c : row) {
            codes.back().push_back(c == '#'   ? kTileTypeGround
                                   : c == '@' ? kTileTypeHeroStart
                                   : c == 'o' ? kTileTypeCoin
                                   : c == '?' ? kTileTypeGoldBlock
                                   : c == 's' ? kTileTypeSnail
                                   : c == 'e' ? enemy
                                   : c == '~' ? kTileTypeWater
                                              : kTileTypeEmpty);
        }
    }
    return LevelGrid::fromCodes(codes);
}

// Ten rows: ground in the bottom two, `walk` in the row above them, the rest open.
LevelGrid flat(const std::string& ground, const std::string& walk = "") {
    const std::string open(ground.size(), '.');
    std::string walkRow = walk.empty() ? open : walk;
    return draw({open, open, open, open, open, open, open, walkRow, ground, ground});
}

bool hasFault(const Findings& found, const std::string& text) {
    for (const std::string& fault : found.faults) {
        if (fault.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The simulation runs on the level screen's own numbers: the expectations come from them, so
// the test holds whatever they are and fails when the simulation stops following them.
TEST(HeroSimTest, RunAndJumpFollowTheGamesNumbers) {
    const LevelGrid grid = flat(std::string(400, '#'), "@" + std::string(399, '.'));
    HeroSim sim(grid);
    HeroState hero = sim.start();
    for (int i = 0; i < 40; ++i) {
        sim.step(hero); // drop onto the ground
    }
    EXPECT_FLOAT_EQ(hero.y, 128);

    HeroSim::press(hero, Control::Right);
    sim.step(hero);
    EXPECT_EQ(hero.speedX, HeroPhysics::kRunSpeed);
    EXPECT_EQ(hero.boost, HeroPhysics::kRunAccel);
    const int runUp = static_cast<int>(HeroPhysics::kMaxBoost / HeroPhysics::kRunAccel) + 10;
    for (int i = 0; i < runUp; ++i) {
        sim.step(hero);
    }
    // The boost stops growing at its first value past the cap.
    EXPECT_GE(hero.boost, HeroPhysics::kMaxBoost);
    EXPECT_LT(hero.boost, HeroPhysics::kMaxBoost + HeroPhysics::kRunAccel);

    HeroSim::press(hero, Control::Jump);
    const float ground = hero.y;
    float top = hero.y;
    int rising = 0;
    bool landed = false;
    for (int i = 0; i < 200 && !landed; ++i) {
        const float before = hero.y;
        landed = sim.step(hero).landed;
        if (i == 0) {
            EXPECT_EQ(hero.speedY, HeroPhysics::kJumpSpeed - HeroPhysics::kGravity);
        }
        rising += !landed && hero.y > before ? 1 : 0;
        top = std::max(top, hero.y);
    }
    EXPECT_TRUE(landed);
    EXPECT_FLOAT_EQ(hero.y, ground);
    // A jump rises while its speed, less the gravity of each frame before, is positive.
    const float v = HeroPhysics::kJumpSpeed;
    const float g = HeroPhysics::kGravity;
    const int frames = static_cast<int>(std::ceil(v / g));
    EXPECT_EQ(rising, frames);
    EXPECT_NEAR(top - ground, frames * v - g * static_cast<float>(frames * (frames - 1)) / 2, 1);
    HeroSim::release(hero, Control::Right);
    EXPECT_EQ(hero.boost, 0);
}

TEST(HeroSimTest, WaterUnderTheFeetFailsAndTheEndCompletes) {
    const LevelGrid water = flat("##~~~~~~~~", ".@........");
    HeroSim pool(water);
    HeroState hero = pool.start();
    HeroSim::press(hero, Control::Right);
    Outcome outcome = Outcome::Playing;
    for (int i = 0; i < 300 && outcome == Outcome::Playing; ++i) {
        outcome = pool.step(hero).outcome;
    }
    EXPECT_EQ(outcome, Outcome::Failed);

    const LevelGrid ground = flat("##########", ".@........");
    HeroSim field(ground);
    hero = field.start();
    HeroSim::press(hero, Control::Right);
    outcome = Outcome::Playing;
    for (int i = 0; i < 300 && outcome == Outcome::Playing; ++i) {
        outcome = field.step(hero).outcome;
    }
    EXPECT_EQ(outcome, Outcome::Completed);
    EXPECT_GT(hero.x, 640 - 120);
}

struct BadMap {
    const char* name;
    std::vector<std::string> rows;
    const char* fault;
};

class BadMapTest : public ::testing::TestWithParam<BadMap> {};

TEST_P(BadMapTest, IsRejected) {
    const Findings found = LevelRules::check(draw(GetParam().rows));
    EXPECT_TRUE(hasFault(found, GetParam().fault))
        << (found.faults.empty() ? "no fault" : found.faults.front());
}

const std::string kOpenRow(30, '.');
const std::string kGroundRow(30, '#');
const std::string kWallRow = std::string(15, '.') + "#" + std::string(14, '.');

INSTANTIATE_TEST_SUITE_P(
    Faults, BadMapTest,
    ::testing::Values(
        BadMap{"NoHeroStart", {kOpenRow, kOpenRow, kOpenRow, kGroundRow}, "0 hero starts"},
        BadMap{"TwoHeroStarts",
               {kOpenRow, kOpenRow, ".@.......@" + std::string(20, '.'), kGroundRow},
               "2 hero starts"},
        BadMap{"HeroInsideGround",
               {kOpenRow, kOpenRow, ".@##" + std::string(26, '.'), kGroundRow},
               "hero start at column 1, row 2 is inside solid ground"},
        BadMap{"CoinWalledIn",
               {kOpenRow, kOpenRow, kOpenRow, ".@......#" + std::string(21, '.'),
                "########o#####################", kGroundRow},
               "coin at column 8, row 4 is inside solid ground"},
        BadMap{"GoldBlockOnGround",
               {kOpenRow, kOpenRow, kOpenRow, ".@......?" + std::string(21, '.'), kGroundRow},
               "gold block at column 8, row 3 has solid ground under it"},
        // Eleven open columns: past what a double jump at full speed carries (nine can
        // still be crossed: a jump after walking off the edge, landing sunk into the top).
        BadMap{"GapTooWide",
               {kOpenRow, kOpenRow, kOpenRow, kOpenRow, kOpenRow, kOpenRow,
                ".@" + std::string(28, '.'), "#########" + std::string(11, '.') + "##########",
                "#########" + std::string(11, '.') + "##########"},
               "beyond it a gap of 11 columns"},
        // A wall of eight cells: past what a double jump lifts (seven can still be climbed:
        // the side probes let go of a wall once the feet are inside its top cell).
        BadMap{"WallTooHigh",
               {kOpenRow, kOpenRow, kWallRow, kWallRow, kWallRow, kWallRow, kWallRow, kWallRow,
                kWallRow, ".@" + std::string(13, '.') + "#" + std::string(14, '.'), kGroundRow,
                kGroundRow},
               "beyond it a wall or a climb too high"},
        // Three coins out of reach high in the sky leave 3 of 6: no third star.
        BadMap{"CoinsOutOfReach",
               {"..........ooo" + std::string(17, '.'), kOpenRow, kOpenRow, kOpenRow, kOpenRow,
                kOpenRow, kOpenRow, kOpenRow, ".@......ooo" + std::string(19, '.'), kGroundRow},
               "three stars cannot be earned: 3 of 6 coins"}),
    [](const ::testing::TestParamInfo<BadMap>& info) { return info.param.name; });

// The markers are the game's: every code of its enemy table is one, named as the table names
// its kind, and a code the table does not place is plain open space.
TEST(LevelRulesTest, EnemyMarkersAreTheGamesKinds) {
    const std::vector<std::string> walledIn = {kOpenRow,
                                               kOpenRow,
                                               kOpenRow,
                                               ".@......#" + std::string(21, '.'),
                                               "########e#####################",
                                               kGroundRow};
    for (const EnemyKind& kind : enemyKinds()) {
        for (int code : kind.tileCodes) {
            EXPECT_TRUE(hasFault(LevelRules::check(draw(walledIn, code)),
                                 std::string(kind.name) + " at column 8, row 4 is inside solid "
                                                          "ground"))
                << code;
            EXPECT_EQ(draw(walledIn, code).markers().size(), 2u) << code;
        }
    }
    EXPECT_EQ(draw(walledIn, kTileTypeEmpty).markers().size(), 1u);
}

TEST(LevelRulesTest, TooManyRowsIsRejectedBeforeAnySearch) {
    std::vector<std::string> rows(98, kOpenRow);
    rows.push_back(".@" + std::string(28, '.'));
    rows.push_back(kGroundRow);
    const Findings found = LevelRules::check(draw(rows));
    EXPECT_TRUE(hasFault(found, "100 rows; a map has at most 99"));
}

TEST(LevelRulesTest, APlayableMapPassesWithItsCoinsCounted) {
    // A step, a three-cell gap, a wall of four cells (double jump) and coins on the way.
    const Findings found = LevelRules::check(draw({
        kOpenRow,
        kOpenRow,
        kOpenRow,
        std::string(18, '.') + "ooo" + std::string(9, '.'),
        std::string(18, '.') + "####" + std::string(8, '.'),
        std::string(18, '.') + "####" + std::string(8, '.'),
        std::string(18, '.') + "####" + std::string(8, '.'),
        ".@...ooo......" + std::string(4, '.') + "####" + std::string(8, '.'),
        "########...##############" + std::string(5, '#'),
        kGroundRow,
    }));
    EXPECT_TRUE(found.faults.empty()) << found.faults.front();
    EXPECT_EQ(found.coins, 6);
    EXPECT_EQ(found.coinsOnFinishingRuns, 6);
}

} // namespace

namespace {

TEST(LevelGridTest, ReadsCodesAsTheGamesTileQuery) {
    std::string error;
    const auto grid = LevelGrid::load(
        std::string(BERRY_SOURCE_DIR) + "/tests/tools/fixtures/tile_query.tmx", error);
    ASSERT_TRUE(grid) << error;
    struct Case {
        int col, row, code;
    };
    for (const Case& c : {
             Case{0, 2, kTileTypeGround}, // land without properties: plain ground
             Case{2, 2, kTileTypeGround}, // land wins over the water beneath
             Case{1, 2, kTileTypeWater},  // water tile of type 4 with no land
             Case{9, 2, kTileTypeEmpty},  // a water-layer tile of another kind is open space
             Case{1, 1, kTileTypeEmpty},  // the hero start is taken out of the map
             Case{6, 2, kTileTypeCoin},   // markers keep their code
             Case{-1, 0, kTileTypeEmpty}, // outside the map
             Case{10, 3, kTileTypeEmpty},
         }) {
        EXPECT_EQ(grid->code(c.col, c.row), c.code) << c.col << ", " << c.row;
    }
    EXPECT_EQ(grid->heroStarts(), std::vector<Cell>({{1, 1}}));
    EXPECT_EQ(grid->coins(), std::vector<Cell>({{6, 2}}));
}

TEST(LevelGridTest, AMissingFileOrLayerIsAnError) {
    std::string error;
    EXPECT_FALSE(LevelGrid::load("/nonexistent/level.tmx", error));
    EXPECT_NE(error.find("/nonexistent/level.tmx"), std::string::npos) << error;
}

} // namespace
