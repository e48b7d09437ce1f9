/*
 * Loads small maps drawn as rows of letters, one set for the land layer and sometimes one for
 * water, and checks what the loaded map answers and contains. A refused map comes back as null, so
 * the tests stop there before using it. Some only ask about coordinates and tile types; others
 * look at the hero, pieces and enemies that loading made, or step frames and watch what moves.
 * Rows count down from the top while positions count up from the bottom, so a cell's row and its y
 * run opposite ways.
 */
#include "tests/game/fixtures/MapFixture.h"

#include "game/enemies/EnemyHedgehog.h"
#include "game/enemies/EnemyHornet.h"
#include "game/enemies/EnemySnail.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <typeinfo>

using engine::Vec2;

namespace {

class MapViewTest : public mapfixture::MapTest {};

// Ten rows; the bottom rows hold one cell of each kind the query tells apart.
const std::vector<std::string> kQueryLand = {
    "......", "......", "......", "......", "......",
    "......", "......", "...Z..", "So...H", "#..BG?",
};
// Row 9 has water both under ground (column 0) and alone (column 2), so one map shows which layer
// wins and what is reported where land is empty.
const std::vector<std::string> kQueryWater = {
    "", "", "", "", "", "", "", "", "..#...", "~x~...",
};

// The expected tiles fit column = x / 64 and row = (640 - y) / 64 - 1, both cut toward zero: y =
// 100 gives 7.44 and so row 7, y = 600 gives -0.375 and so row 0. Because values between -1 and 1
// all become 0, row 0 and column 0 cover nearly two tiles where the others cover one.
TEST_F(MapViewTest, ConvertsBetweenPositionsAndTileCoordinatesByTruncation) {
    MapView* map = load(kQueryLand, kQueryWater);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->tileSize(), engine::Size(64, 64));
    struct Case {
        Vec2 position;
        Vec2 tile;
    };
    const Case cases[] = {
        {{100, 100}, {1, 7}},  // inside cell (1, 8): the cell above it
        {{64, 128}, {1, 7}},   // on the lower edge of (1, 7): that cell
        {{10, 600}, {0, 0}},   // inside the top row: truncation keeps row 0
        {{10, 640}, {0, -1}},  // on the map's top edge
        {{10, -10}, {0, 9}},   // just below the map: the bottom row
        {{10, -64}, {0, 10}},  // a whole cell below
        {{-10, 100}, {0, 7}},  // anything between -64 and 0 is column 0
        {{-64, 100}, {-1, 7}}, // a whole cell left of the map
    };
    for (const Case& c : cases) {
        const Vec2 t = map->positionToTileCoord(c.position);
        EXPECT_EQ(t.x, c.tile.x) << c.position.x << "," << c.position.y;
        EXPECT_EQ(t.y, c.tile.y) << c.position.x << "," << c.position.y;
    }
    // The way back gives the cell's lower left corner: (10 - 1 - 7) * 64 = 128 for row 7, and 0
    // for the bottom row 9.
    EXPECT_EQ(map->tilecoordToPosition(Vec2(1, 7)), Vec2(64, 128));
    EXPECT_EQ(map->tilecoordToPosition(Vec2(0, 9)), Vec2(0, 0));
}

TEST_F(MapViewTest, TileQueryLetsLandWinOverWaterAndIsTotal) {
    std::vector<std::string> logs;
    // The sink writes into a local vector, so the earlier sink is put back before an ASSERT can
    // leave the test. Otherwise later log lines would go to a vector that no longer exists.
    engine::LogSink previous =
        engine::setLogSink([&logs](const std::string& line) { logs.push_back(line); });
    MapView* map = load(kQueryLand, kQueryWater);
    engine::setLogSink(previous);
    ASSERT_NE(map, nullptr);
    struct Case {
        Vec2 tile;
        int code;
    };
    const Case cases[] = {
        {{0, 9}, kTileTypeGround},    // land without properties over a water tile
        {{1, 9}, kTileTypeEmpty},     // water of another type
        {{2, 9}, kTileTypeWater},     // water alone
        {{3, 9}, kTileTypeBrick},     //
        {{4, 9}, kTileTypeGoldBlock}, // hidden marker, still reported
        {{5, 9}, kTileTypeGround},    // properties without "type"
        {{0, 8}, kTileTypeSnail},     // hidden snail marker
        {{1, 8}, kTileTypeCoin},      //
        {{2, 8}, kTileTypeEmpty},     // plain water scenery
        {{5, 8}, kTileTypeEmpty},     // the hero marker is removed
        {{3, 3}, kTileTypeEmpty},     // open space
        {{3, 7}, 300},                // a code of no kind, as the file gives it
        {{0, -1}, kTileTypeEmpty},    // outside, every side
        {{0, 10}, kTileTypeEmpty},    //
        {{-1, 7}, kTileTypeEmpty},    //
        {{6, 7}, kTileTypeEmpty},     //
        {{-1e9f, 1e9f}, kTileTypeEmpty},
        {{std::nanf(""), 7}, kTileTypeEmpty},
        {{3, std::nanf("")}, kTileTypeEmpty},
    };
    // A NaN fails every ordered comparison and has no defined conversion to int, so a range check
    // that only rejects "too small" and "too large" would let it through. The last two cases hold
    // the query to answering empty.
    for (const Case& c : cases) {
        EXPECT_EQ(map->getTileTypeforPos(c.tile), c.code) << c.tile.x << "," << c.tile.y;
    }
    // The faulty tile is named when the map loads.
    int reports = 0;
    // Adds 1 for a matching line. The sink was put back before the queries ran, so the single
    // report comes from loading, not from asking about (5, 9).
    for (const std::string& line : logs) {
        reports += line.find("(5, 9) has no \"type\"") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
}

// Tries a path with no file, then map text with its decoration layer cut out. After either failure
// getMapInstance is null too, so nobody can reach a half-built map through it.
TEST_F(MapViewTest, AFileOrLayerThatCannotBeUsedGivesNoMap) {
    EXPECT_EQ(MapView::create("map/missing.tmx"), nullptr);
    EXPECT_EQ(MapView::getMapInstance(), nullptr);
    std::string xml = mapfixture::mapXml({"H..", "###"}, {});
    const std::size_t start = xml.find("<layer name=\"decoration\"");
    // 9 is the 8 characters of the closing tag plus the one after it. If the layer were not found,
    // start would be npos and erase would throw, so a change in the generated text cannot go
    // unnoticed.
    xml.erase(start, xml.find("</layer>", start) + 9 - start);
    EXPECT_EQ(loadXml(xml), nullptr);
    EXPECT_EQ(MapView::getMapInstance(), nullptr);
}

// Coins, blocks, enemies and water cells all count; the budget is 20000.
TEST_F(MapViewTest, AMapThatWouldSpawnMoreObjectsThanItsBudgetIsRefused) {
    // Three bands of 50 rows by 100 columns give 5000 coins, 5000 blocks and 5000 snails; the
    // ground row adds nothing. With 5000 water cells the sum is exactly the budget, which still
    // loads.
    std::vector<std::string> land(50, std::string(100, 'o'));
    land.insert(land.end(), 50, std::string(100, 'G'));
    land.insert(land.end(), 50, std::string(100, 'S'));
    land.push_back(std::string(100, '#'));
    std::vector<std::string> water(50, std::string(100, '~')); // under the coins: 20000 in all
    ASSERT_NE(load(land, water), nullptr);

    // Water grows to the land's 151 rows, so its last row lies under the ground row. The one water
    // cell there makes 20001, which shows that water counts even where land covers it.
    water.resize(land.size());
    water.back() = "~";
    // Capture begins after the accepted load, so the first line belongs to the refused one.
    testsupport::LogCapture log;
    EXPECT_EQ(load(land, water), nullptr);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.front().find(".tmx: 20001 objects, at most 20000"), std::string::npos)
        << log.lines.front();
}

TEST_F(MapViewTest, ScanMakesTheHeroCoinsBlocksAndWaterInTheirCells) {
    const std::vector<std::string> land = {
        "...E....", "...o....", ".o.....E", "....F...", "......o.",
        "..H.....", "....G...", "........", "...S..s.", "########",
    };
    const std::vector<std::string> water = {"", "", "", "", "", "", "....~...", ".......~"};
    MapView* map = load(land, water);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(MapView::getMapInstance(), map);
    EXPECT_EQ(DataUtil::iTotalCoin, 300);

    ASSERT_NE(hero(), nullptr);
    // The marker at (2, 5) has its lower left corner at (128, 256); the hero stands 128 to the
    // right of it and 50 above.
    EXPECT_EQ(hero()->position(), Vec2(256, 306));
    EXPECT_EQ(map->m_pLandLayer->tileGIDAt(2, 5), 0u);

    struct Object {
        int column, row;
        const char* frame;
        float scale;
    };
    const Object objects[] = {
        {1, 2, "strawberry1.png", 1},    {3, 1, "strawberry1.png", 1}, {6, 4, "strawberry1.png", 1},
        {4, 6, "glod_block1.png", 0.5f}, {7, 7, "water1.png", 0.5f},
    };
    for (const Object& o : objects) {
        // A piece's tag is column * 100 + row, so the block at (4, 6) is 406. Tags are unique per
        // cell only while rows stay below 100.
        auto* sprite = dynamic_cast<engine::Sprite*>(pieceByTag(map, o.column * 100 + o.row));
        ASSERT_NE(sprite, nullptr) << o.frame;
        EXPECT_EQ(sprite->spriteFrame(),
                  engine::SpriteFrameCache::instance().getSpriteFrameByName(o.frame));
        // Pieces are centred in their cell: (4, 6) starts at (256, 192), so its block is at (288,
        // 224).
        EXPECT_EQ(sprite->position(),
                  map->tilecoordToPosition(Vec2(o.column, o.row)) + Vec2(32, 32));
        EXPECT_EQ(sprite->scaleX(), o.scale) << o.frame;
        EXPECT_EQ(sprite->localZOrder(), 0);
        EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(sprite->numberOfRunningActions(), 1u) << o.frame;
    }
    // Marker tiles stay in "land", hidden.
    EXPECT_FALSE(map->m_pLandLayer->tileAt(4, 6)->isVisible());
    EXPECT_FALSE(map->m_pLandLayer->tileAt(3, 8)->isVisible());
    EXPECT_FALSE(map->m_pWaterLayer->tileAt(7, 7)->isVisible());
    EXPECT_EQ(map->getTileTypeforPos(Vec2(3, 8)), kTileTypeSnail);

    // Enemies in column-major order, each where its marker says.
    struct Spawn {
        // Kept by reference because std::type_info cannot be copied.
        const std::type_info& kind;
        Vec2 position;
        int z;
    };
    // Walkers start at their cell's lower left corner: column 3, row 0 gives (192, 576). The
    // hornet starts one tile higher, since row 3 alone would give y = 384. Both "S" and "s" make a
    // snail.
    const Spawn spawns[] = {
        {typeid(EnemyHedgehog), {192, 576}, 1}, {typeid(EnemySnail), {192, 64}, 2},
        {typeid(EnemyHornet), {256, 448}, 1},   {typeid(EnemySnail), {384, 64}, 2},
        {typeid(EnemyHedgehog), {448, 448}, 1},
    };
    ASSERT_EQ(map->m_pEnemyArray.size(), std::size(spawns));
    for (std::size_t i = 0; i < std::size(spawns); ++i) {
        EnemyView* enemy = map->m_pEnemyArray[i].get();
        EXPECT_EQ(typeid(*enemy), spawns[i].kind) << i;
        EXPECT_EQ(enemy->position(), spawns[i].position) << i;
        EXPECT_EQ(enemy->localZOrder(), spawns[i].z) << i;
        EXPECT_EQ(enemy->parent(), map);
    }
    // No frame has been stepped yet: the hedgehog waits to be activated, while the hornet is
    // active from the start.
    EXPECT_EQ(map->m_pEnemyArray[0]->getEnemyState(), EnemyState::Waiting);
    EXPECT_EQ(map->m_pEnemyArray[2]->getEnemyState(), EnemyState::Active);
    EXPECT_EQ(map->m_pEnemyArray[2]->getEnemyType(), kEnemyTypeHornet);
    EXPECT_EQ(dynamic_cast<EnemyHornet*>(map->m_pEnemyArray[2].get())->getFlyDis(), 500);
}

TEST_F(MapViewTest, ASpriteTagSharedByABlockAndWaterFindsTheBlock) {
    // Both letters stand at column 1, row 3, so both sprites carry 1 * 100 + 3 = 103.
    MapView* map = load({"H...", "....", "....", ".G..", "####"}, {"", "", "", ".~.."});
    ASSERT_NE(map, nullptr);
    auto* sprite = dynamic_cast<engine::Sprite*>(pieceByTag(map, 103));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->spriteFrame(),
              engine::SpriteFrameCache::instance().getSpriteFrameByName("glod_block1.png"));
}

TEST_F(MapViewTest, PauseStopsActiveWalkersButNotHornetsOrWaitingEnemies) {
    // A snail in the window, a hornet, and a snail far to the right, still waiting.
    std::string far(40, '.');
    std::string ground(40, '#');
    far[35] = 'S';
    // Enemies are stored column by column, so columns 3, 5 and 35 become indexes 0, 1 and 2.
    // Dropping the first four characters of the far row makes room for "...S" and leaves the far
    // snail in column 35.
    MapView* map = load({"H" + std::string(39, '.'), ".....F" + std::string(34, '.'),
                         "...S" + far.substr(4), ground});
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->m_pEnemyArray.size(), 3u);
    EnemyView* near = map->m_pEnemyArray[0].get();
    EnemyView* hornet = map->m_pEnemyArray[1].get();
    EnemyView* waiting = map->m_pEnemyArray[2].get();
    step(3);
    ASSERT_EQ(near->getEnemyState(), EnemyState::Active);
    ASSERT_EQ(waiting->getEnemyState(), EnemyState::Waiting);

    map->pauseGameMap();
    const Vec2 nearAt = near->position();
    const Vec2 hornetAt = hornet->position();
    step(10);
    EXPECT_EQ(near->position(), nearAt);
    EXPECT_EQ(near->m_pEnemySprite->numberOfRunningActions(), 0u);
    EXPECT_LT(hornet->position().x, hornetAt.x);
    // The waiting snail's step still runs: scrolled into view, it wakes up.
    GameScene::m_fMapMaxH = 1500;
    step(1);
    EXPECT_EQ(waiting->getEnemyState(), EnemyState::Active);

    map->resumeGameMap();
    step(1);
    EXPECT_NE(near->position(), nearAt);
    EXPECT_EQ(near->m_pEnemySprite->numberOfRunningActions(), 1u);
}

TEST_F(MapViewTest, NoContactIsTestedWhileADialogIsShown) {
    MapView* map = load({"H...", "....", "E...", "####"});
    ASSERT_NE(map, nullptr);
    step(1);
    EnemyView* hedgehog = map->m_pEnemyArray[0].get();
    // Puts the hero right on the enemy, so that only the dialog flag stands between them and a
    // hit.
    hero()->setPosition(hedgehog->position());
    DataUtil::bIsShowDialog = true;
    step(5);
    EXPECT_EQ(DataUtil::iCurrentBlood, 3);
    DataUtil::bIsShowDialog = false;
    // The same overlap costs one life in the first frame without the dialog, which proves that the
    // five frames before it were a real contact being ignored.
    step(1);
    EXPECT_EQ(DataUtil::iCurrentBlood, 2);
}

} // namespace
