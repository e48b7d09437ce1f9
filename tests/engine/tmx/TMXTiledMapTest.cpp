/*
 * Loads maps into TMXTiledMap nodes and checks their layer and tile queries, the sprites made on
 * demand for single cells, and the quads sent to the renderer. Drawing is observed through a
 * RecordingRenderer, which collects quads across visits, so a test that draws twice clears the
 * list in between. The fixture sets up the shared Director, FileUtils and TextureCache and resets
 * them afterwards. Expected positions follow from one rule: row 0 is the top row of a layer, while
 * y grows upwards from its bottom edge.
 */
#include "TmxTestSupport.h"

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXTiledMap.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

class TMXTiledMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        FileUtils::instance().setAssetRoots({tmxtest::dataDir()});
        FileUtils::instance().setSearchPaths({});
        Director::instance().setRenderer(&renderer);
    }
    // The Director outlives the fixture, so it must let go of the renderer, which is a member here
    // and is destroyed right after this. The view and cached textures go too, so that the next
    // test starts without them.
    void TearDown() override {
        Director::instance().reset();
        Director::instance().setRenderer(nullptr);
        Director::instance().setView(nullptr);
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().setAssetRoots({});
    }
    // Keeps the map alive past the frame's pool.
    TMXTiledMap* keep(TMXTiledMap* map) {
        // Tests call this before checking for null, so the result of a failed create passes
        // through unchanged.
        held.emplace_back(map);
        return map;
    }
    // The design size equals the window size, so nothing is scaled and the visible area is 0..960
    // by 0..540. Tests that depend on culling need this before they visit the map.
    void showView() {
        View* view = View::create("test", Size(960, 540));
        view->setDesignResolutionSize(960, 540, ResolutionPolicy::NoBorder);
        Director::instance().setView(view);
    }

    TMXTiledMap* wideMap();

    tmxtest::RecordingRenderer renderer;
    // Declared after the renderer and therefore destroyed before it.
    std::vector<RefPtr<TMXTiledMap>> held;
};

TEST_F(TMXTiledMapTest, MapFromAFileAnswersLayerAndTileQueries) {
    TMXTiledMap* map = keep(TMXTiledMap::create("grid_zlib.tmx"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mapSize(), Size(5, 3));
    EXPECT_EQ(map->tileSize(), Size(8, 8));
    EXPECT_EQ(map->property("title"), Value("grid"));
    EXPECT_TRUE(map->property("absent").isNull());

    TMXLayer* back = map->getLayer("back");
    TMXLayer* front = map->layerNamed("front");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    // Children in file order, the first furthest back.
    EXPECT_EQ(map->children().front(), back);
    EXPECT_LT(back->localZOrder(), front->localZOrder());
    EXPECT_EQ(back->layerSize(), Size(5, 3));
    EXPECT_EQ(back->property("depth"), Value(1));

    // The gid comes back without its flip bits, which go to the optional third argument.
    std::uint32_t flags = 0;
    EXPECT_EQ(front->tileGIDAt(2, 0, &flags), 2u);
    EXPECT_EQ(flags, kTMXFlippedHorizontally);
    EXPECT_EQ(back->tileGIDAt(Vec2(4, 2)), 15u);
    // One step past each edge. Column 5 matters most: in a row-by-row array, row 0 column 5 would
    // land on cell (0, 1), so the column must be checked by itself and not just the final index.
    for (auto [col, row] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 3}}) {
        EXPECT_EQ(back->tileGIDAt(col, row), 0u) << col << "," << row;
    }
    EXPECT_EQ(map->getPropertiesForGID(2 | kTMXFlippedVertically).at("count"), Value(42));
    EXPECT_TRUE(map->getPropertiesForGID(3).empty());

    // The game scales its layers and states the scaled cell size; layers keep their grid.
    map->setTileSize(Size(4, 4));
    EXPECT_EQ(map->tileSize(), Size(4, 4));
    // Still computed with 8-pixel cells: x is 1 * 8 and y is (3 - 1 - 0) * 8 = 16. With the new
    // size it would be (4, 8).
    EXPECT_EQ(back->positionAt(1, 0), Vec2(8, 16));

    // Started this late so that the failed lookup below accounts for the single line.
    tmxtest::LogCapture log;
    EXPECT_EQ(map->getLayer("land"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("grid_zlib.tmx has no layer named \"land\""), std::string::npos);
}

TEST_F(TMXTiledMapTest, AMapThatDoesNotParseGivesNoNode) {
    tmxtest::LogCapture log;
    EXPECT_EQ(TMXTiledMap::create("map/absent.tmx"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("map/absent.tmx"), std::string::npos);
}

// tileAt creates the sprite on first request and returns the same one afterwards, as a child of
// the layer. Empty and outside cells give null.
TEST_F(TMXTiledMapTest, TileSpritesAreMadeOnceAndGoWithTheirTile) {
    TMXTiledMap* map = keep(TMXTiledMap::create("grid_csv.tmx"));
    ASSERT_NE(map, nullptr);
    TMXLayer* front = map->getLayer("front");
    Sprite* sprite = front->tileAt(1, 2);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(front->tileAt(Vec2(1, 2)), sprite);
    EXPECT_EQ(sprite->parent(), front);
    // Lower-left corner of cell (1, 2) in a 3-row layer of 8-pixel cells.
    EXPECT_EQ(sprite->boundingBox(), Rect(8, 0, 8, 8));
    EXPECT_EQ(sprite->textureRect(), Rect(24, 8, 8, 8)); // gid 16: local 7 of its set
    EXPECT_EQ(front->tileAt(0, 0), nullptr);             // empty cell
    EXPECT_EQ(front->tileAt(9, 9), nullptr);             // outside

    // Keeps the sprite alive after the layer drops it, so its parent can still be read. This local
    // hides the fixture's member of the same name.
    RefPtr<Sprite> held(sprite);
    // Clears the cell and detaches its sprite together; otherwise the next tileAt would make a new
    // sprite for a tile that is gone.
    front->removeTileAt(1, 2);
    EXPECT_EQ(front->tileGIDAt(1, 2), 0u);
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(front->tileAt(1, 2), nullptr);
    front->removeTileAt(-3, 40); // outside: nothing happens
}

TEST_F(TMXTiledMapTest, CellsAreDrawnFromTheTilesetWithTheirFlips) {
    TMXTiledMap* map = keep(TMXTiledMap::create("grid_gzip.tmx"));
    ASSERT_NE(map, nullptr);
    TMXLayer* front = map->getLayer("front");
    map->getLayer("back")->setVisible(false);

    front->visit(renderer, Transform());
    ASSERT_EQ(renderer.quads.size(), 5u);
    // These point into renderer.quads and are invalid once the list is cleared further down.
    const DrawQuad* horizontal = nullptr;
    const DrawQuad* vertical = nullptr;
    for (const DrawQuad& q : renderer.quads) {
        // Cell (2, 0) holds gid 2 flipped horizontally; cell (0, 1) gid 3 flipped vertically.
        if (q.destination == Rect(16, 16, 8, 8)) {
            horizontal = &q;
        } else if (q.destination == Rect(0, 8, 8, 8)) {
            vertical = &q;
        }
        EXPECT_NE(q.texture, nullptr);
    }
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    // Gid 2 is local tile 1, so its source starts at x 8. The flip is carried by the flags and
    // leaves the source rectangle alone.
    EXPECT_EQ(horizontal->source, Rect(8, 0, 8, 8));
    EXPECT_TRUE(horizontal->flipX);
    EXPECT_FALSE(horizontal->flipY);
    EXPECT_EQ(vertical->source, Rect(16, 0, 8, 8));
    EXPECT_FALSE(vertical->flipX);
    EXPECT_TRUE(vertical->flipY);

    // A mirroring transform flips every cell once more.
    renderer.quads.clear();
    // Scales x by -1 and shifts by 100. The flips cancel out for cells already flipped in x, and
    // the others come out flipped.
    front->visit(renderer, Transform{-1, 1, 100, 0});
    const auto flippedBack = std::count_if(renderer.quads.begin(), renderer.quads.end(),
                                           [](const DrawQuad& q) { return !q.flipX; });
    EXPECT_EQ(flippedBack, 2); // the two cells that were flipped already
}

TEST_F(TMXTiledMapTest, ACellWithASpriteIsDrawnByItsSpriteOnly) {
    TMXTiledMap* map = keep(TMXTiledMap::create("grid_base64.tmx"));
    ASSERT_NE(map, nullptr);
    TMXLayer* back = map->getLayer("back");
    // Asking for the sprite hands the drawing of the cell over to it. Hiding it must leave a gap,
    // not bring the layer's own quad back.
    back->tileAt(0, 0)->setVisible(false);
    back->tileAt(4, 2);
    back->visit(renderer, Transform());
    EXPECT_EQ(renderer.quads.size(), 14u); // 15 cells, one hidden
    // Cell (4, 2) has a visible sprite and lies at x 4 * 8, y 0. A count of 2 would mean that both
    // the layer and the sprite drew it.
    const auto atCorner =
        std::count_if(renderer.quads.begin(), renderer.quads.end(),
                      [](const DrawQuad& q) { return q.destination == Rect(32, 0, 8, 8); });
    EXPECT_EQ(atCorner, 1);
}

// 100 x 12 cells of 128 pixels in layer "land", shown at half scale and scrolled 1000
// pixels left, with the view on.
TMXTiledMap* TMXTiledMapTest::wideMap() {
    std::string csv;
    for (int i = 0; i < 100 * 12; ++i) {
        // The first entry has no comma before it, giving exactly 1200 entries for 100 x 12 cells.
        csv += i ? ",1" : "1";
    }
    tmxtest::MemoryFiles files;
    files.files["tiles8.png"] = "";
    TMXLoadResult parsed = TMXParser(files.source())
                               .parseString(tmxtest::mapXml(tmxtest::tilesetXml(1, 128) +
                                                                tmxtest::csvLayerXml("land", csv),
                                                            100, 12, 128),
                                            "", "wide.tmx");
    // ASSERT macros need a function returning void, so the failure is recorded by hand and null
    // returned; callers must check for it.
    if (!parsed) {
        ADD_FAILURE() << parsed.error;
        return nullptr;
    }
    // Moves the map info out, so parsed.map must not be read after this.
    TMXTiledMap* map = keep(TMXTiledMap::createWithMapInfo(std::move(*parsed.map)));
    map->getLayer("land")->setScale(0.5f);
    map->setPosition(Vec2(-1000, 0));
    showView();
    return map;
}

TEST_F(TMXTiledMapTest, OnlyCellsInsideTheVisibleAreaAreDrawn) {
    TMXTiledMap* map = wideMap();
    ASSERT_NE(map, nullptr);
    // The view covers map x 1000 to 1960. With cells of 64 pixels, 1000 / 64 = 15.6 and 1960 / 64
    // = 30.6, so columns 15 to 30 show; 540 / 64 = 8.4 reaches into nine rows.
    map->visit(renderer, Transform());
    // Columns 15 (x 960..1024 in the map) to 30, rows 3 to 11 (the bottom nine).
    EXPECT_EQ(renderer.quads.size(), 16u * 9u);
    const Rect visible(0, 0, 960, 540);
    float minX = 1e9f;
    float maxX = -1e9f;
    for (const DrawQuad& q : renderer.quads) {
        EXPECT_TRUE(q.destination.intersects(visible));
        EXPECT_EQ(q.destination.size, Size(64, 64));
        minX = std::min(minX, q.destination.minX());
        maxX = std::max(maxX, q.destination.maxX());
    }
    // The outer columns stick out by part of a cell, from -40 to 984, so cells cut by the edge are
    // drawn and none beyond them.
    EXPECT_FLOAT_EQ(minX, 15 * 64 - 1000);
    EXPECT_FLOAT_EQ(maxX, 31 * 64 - 1000);
}

// A camera far off, or cells far smaller than their tiles, must not overflow the cell range.
TEST_F(TMXTiledMapTest, CellSpritesInViewAreDrawnInTheOrderTheyWereMade) {
    // Made right to left, one far out of view, one taken away by hand: the walk over the
    // cells in view must still draw the others as a walk over the children would.
    TMXTiledMap* map = wideMap();
    ASSERT_NE(map, nullptr);
    TMXLayer* land = map->getLayer("land");
    // On screen these stand at x 600 (column 25), 88 (17), 4760 (90, past the right edge at 960)
    // and 280 (20). Creating the right one before the left makes drawing order differ from column
    // order.
    Sprite* right = land->tileAt(25, 6);
    Sprite* left = land->tileAt(17, 6);
    land->tileAt(90, 6);
    Sprite* gone = land->tileAt(20, 6);
    RefPtr<Sprite> held(gone);
    for (Sprite* sprite : {right, left}) {
        sprite->setColor(Color3B{1, 2, 3}); // told apart from the layer's own cells
    }
    // Collects left edges in drawing order. It reads the renderer's current list, so that list
    // must be cleared before the second visit.
    const auto spriteQuads = [&] {
        std::vector<float> xs;
        for (const DrawQuad& q : renderer.quads) {
            if (q.color == Color3B{1, 2, 3}) {
                xs.push_back(q.destination.minX());
            }
        }
        return xs;
    };
    map->visit(renderer, Transform());
    EXPECT_EQ(spriteQuads(), (std::vector<float>{25 * 64 - 1000, 17 * 64 - 1000}));
    const std::size_t withSprites = renderer.quads.size();

    // Detaches the sprite directly instead of through removeTileAt. The layer must not take the
    // cell back, so the total drops by one while the order of the others holds.
    gone->removeFromParent();
    renderer.quads.clear();
    map->visit(renderer, Transform());
    EXPECT_EQ(spriteQuads(), (std::vector<float>{25 * 64 - 1000, 17 * 64 - 1000}));
    EXPECT_EQ(renderer.quads.size(), withSprites - 1); // its cell is drawn by nobody now
}

TEST_F(TMXTiledMapTest, FarOffViewsAndTinyCellsStayInRange) {
    tmxtest::MemoryFiles files;
    files.files["tiles8.png"] = "";
    std::string xml = tmxtest::mapXml(
        tmxtest::tilesetXml() + tmxtest::csvLayerXml("land", "1,2,3,\n4,5,6"), 3, 2, 8);
    const std::string tiny = "tilewidth=\"1e-30\" tileheight=\"1e-30\"";
    std::string tinyXml = xml;
    const std::string grid = "tilewidth=\"8\" tileheight=\"8\"";
    // Changes the first match, in the map element at the front of the text, so the tileset keeps
    // its 8-pixel tiles. If the text were not found, replace would throw, so a changed mapXml
    // cannot go unnoticed.
    tinyXml.replace(tinyXml.find(grid), grid.size(), tiny);
    showView();
    // The xml member is a reference, bound to the two strings above, which outlive the table.
    const struct {
        const char* what;
        const std::string& xml;
        Vec2 position;
        std::size_t drawn;
    } cases[] = {
        {"far right", xml, Vec2(1e30f, 0), 0},
        {"far left and down", xml, Vec2(-1e30f, -1e30f), 0},
        {"tiny cells: every tile reaches into view", tinyXml, Vec2(0, 0), 6},
    };
    // At 1e30 pixels away, or with cells of 1e-30, a cell index is far beyond what an int can
    // hold, and converting such a float is undefined, so the range has to be limited first. In the
    // tiny case all six cells fall practically on the origin while their tiles stay 8 pixels wide,
    // so all six are drawn.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMXLoadResult parsed = TMXParser(files.source()).parseString(c.xml, "", "far.tmx");
        ASSERT_TRUE(parsed) << parsed.error;
        TMXTiledMap* map = keep(TMXTiledMap::createWithMapInfo(std::move(*parsed.map)));
        map->setPosition(c.position);
        renderer.quads.clear();
        map->visit(renderer, Transform());
        EXPECT_EQ(renderer.quads.size(), c.drawn);
    }
}

} // namespace
