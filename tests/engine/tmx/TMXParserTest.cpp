/*
 * Feeds TMX maps to TMXParser and checks either the parsed map info or the error text. Maps come
 * from two places: sample files in the test data folder, found through the FileUtils roots the
 * fixture sets, and XML strings assembled by the helpers in TmxTestSupport.h, whose tilesets and
 * images are looked up in an in-memory file table. Two helpers at the top translate between
 * Tiled's csv export and the parser's stored gids, so that Tiled's own output serves as the
 * reference for the tile data. The tests on refused input compare message text, so rewording an
 * error in the parser means changing the tables here too.
 */
#include "TmxTestSupport.h"

#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace engine;
using tmxtest::csvLayerXml;
using tmxtest::mapXml;
using tmxtest::tilesetXml;

namespace {

class TMXParserTest : public ::testing::Test {
protected:
    // FileUtils is one instance shared by the whole process, so the roots are set before each test
    // instead of being inherited from whichever test ran earlier. Search paths are emptied for the
    // same reason: a leftover path could make a lookup succeed elsewhere.
    void SetUp() override {
        FileUtils::instance().setAssetRoots({tmxtest::dataDir()});
        FileUtils::instance().setSearchPaths({});
    }
    void TearDown() override { FileUtils::instance().setAssetRoots({}); }
};

// Tiled's csv export: rows of (gid - firstgid) with the flip bits, -1 for an empty cell.
std::vector<long long> readTiledExport(const std::string& file) {
    // A file that cannot be opened gives an empty list and no error here; the size checks in the
    // calling test catch that.
    std::ifstream in(tmxtest::dataDir() + "/" + file);
    std::vector<long long> values;
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream row(line);
        std::string cell;
        while (std::getline(row, cell, ',')) {
            // The flip bits make some entries large negative numbers, hence the wide type. stoll
            // throws on a cell that is not a number, which gtest reports as a failed test.
            values.push_back(std::stoll(cell));
        }
    }
    return values;
}

// The engine's reading of a cell in the export's terms.
long long asTiledExport(const TMXMapInfo& map, std::uint32_t stored) {
    // The flags sit in the high bits of the stored word and must go before the id is looked up.
    const std::uint32_t gid = stored & ~kTMXFlagsMask;
    // Gid 0 is the empty cell and belongs to no tileset, so it has to be answered before
    // tilesetForGid, which returns null for it.
    if (gid == 0) {
        return -1;
    }
    // The lookup is dereferenced unchecked. That relies on the parser refusing a map with a tile
    // id in no tileset, which the "gid out of range" case below covers.
    const std::uint32_t local = gid - map.tilesetForGid(gid)->firstGid;
    // The export writes the word as a signed 32-bit number, so the top bit has to become a sign
    // before widening. Gid 2 flipped horizontally in a set starting at 1 gives 1 | 0x80000000,
    // which reads as -2147483647; without the cast it would be 2147483649.
    return static_cast<std::int32_t>(local | (stored & kTMXFlagsMask));
}

// The same 5 x 3 map is stored once per encoding, so all five files must yield the same two
// layers.
TEST_F(TMXParserTest, EveryEncodingReadsAsTiledReadsIt) {
    const std::vector<long long> back = readTiledExport("tiled_grid_back.csv");
    const std::vector<long long> front = readTiledExport("tiled_grid_front.csv");
    // These are fatal checks because the loop below indexes 15 entries of both lists.
    ASSERT_EQ(back.size(), 15u);
    ASSERT_EQ(front.size(), 15u);
    for (const char* kind : {"csv", "base64", "zlib", "gzip", "zstd"}) {
        // Adds the encoding to failure messages, since the same lines run for all five files.
        SCOPED_TRACE(kind);
        const TMXLoadResult result = TMXParser().parseFile(std::string("grid_") + kind + ".tmx");
        // Fatal, because result.map is dereferenced next. It ends the whole test, so encodings
        // later in the list are not tried after a failed load.
        ASSERT_TRUE(result) << result.error;
        const TMXMapInfo& map = *result.map;
        ASSERT_EQ(map.layers.size(), 2u);
        EXPECT_EQ(map.layers[0].name, "back");
        EXPECT_EQ(map.layers[1].name, "front");
        for (std::size_t i = 0; i < 15; ++i) {
            EXPECT_EQ(asTiledExport(map, map.layers[0].gids[i]), back[i]) << "back " << i;
            EXPECT_EQ(asTiledExport(map, map.layers[1].gids[i]), front[i]) << "front " << i;
        }
    }
}

TEST_F(TMXParserTest, ExternalAndEmbeddedTilesetsResolveTheirOwnPaths) {
    const TMXLoadResult result = TMXParser().parseFile("grid_zlib.tmx");
    ASSERT_TRUE(result) << result.error;
    const TMXMapInfo& map = *result.map;
    EXPECT_EQ(map.width, 5);
    EXPECT_EQ(map.height, 3);
    EXPECT_EQ(map.tileSize, Size(8, 8));
    ASSERT_EQ(map.tilesets.size(), 2u);
    // The .tsx lives in sets/ and names its image "../tiles8.png".
    EXPECT_EQ(map.tilesets[0].name, "ext");
    // The image path is joined to the folder of the .tsx, not to that of the map: sets/ plus
    // ../tiles8.png folds to tiles8.png.
    EXPECT_EQ(map.tilesets[0].imagePath, "tiles8.png");
    EXPECT_EQ(map.tilesets[1].name, "inner");
    EXPECT_EQ(map.tilesets[1].firstGid, 9u);
    EXPECT_EQ(map.tilesets[1].tileCount, 8u);

    // gid -> tileset, across the boundary and beyond the last tile.
    EXPECT_EQ(map.tilesetForGid(8), &map.tilesets[0]);
    // The first set owns gids 1 to 8 and the second 9 to 16. The result is compared by address:
    // the lookup returns a pointer into map.tilesets, so it lasts no longer than that vector's
    // elements stay in place.
    EXPECT_EQ(map.tilesetForGid(9), &map.tilesets[1]);
    // The lookup drops flip bits itself, so callers may pass a stored gid as it is.
    EXPECT_EQ(map.tilesetForGid(16 | kTMXFlippedHorizontally), &map.tilesets[1]);
    EXPECT_EQ(map.tilesetForGid(17), nullptr);
    EXPECT_EQ(map.tilesetForGid(0), nullptr);
    // Tile 6 of a 4-column set: second row, third column.
    EXPECT_EQ(map.tilesets[1].rectForGid(15), Rect(16, 8, 8, 8));
}

// Two joins in a row are checked: "./a.tsx" against the map's folder gives map/a.tsx, then
// "img/a.png" against the tileset's folder gives map/img/a.png. The "./" must be folded away, or
// the name would not match the key in the file table.
TEST_F(TMXParserTest, MapInASubfolderFindsItsTilesetsBesideIt) {
    tmxtest::MemoryFiles files;
    files.files["map/a.tsx"] =
        "<tileset name=\"a\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"8\" columns=\"4\">"
        "<image source=\"img/a.png\" width=\"32\" height=\"16\"/></tileset>";
    // The image only has to exist. Its content is not needed because the tileset states the width
    // and height.
    files.files["map/img/a.png"] = "";
    files.files["map/level.tmx"] = mapXml("<tileset firstgid=\"1\" source=\"./a.tsx\"/>" +
                                          csvLayerXml("land", "1,2,3,\n4,5,6"));
    const TMXLoadResult result = TMXParser(files.source()).parseFile("map/level.tmx");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.map->tilesets[0].imagePath, "map/img/a.png");
    EXPECT_EQ(result.map->source, "map/level.tmx");
}

// Tiled before 0.15 saved a tileset with neither its image's size nor its grid.
TEST_F(TMXParserTest, ATilesetWithoutItsImageSizeTakesItFromTheImage) {
    const TMXLoadResult result = TMXParser().parseFile("old_form.tmx");
    ASSERT_TRUE(result) << result.error;
    const TMXTilesetInfo& tileset = result.map->tilesets[0];
    // 32 x 16 pixels cut into tiles of 8 gives 4 columns and 2 rows, hence the 8 tiles expected
    // below. Gid 8 is local tile 7: row 7 / 4 = 1, column 7 % 4 = 3, so its rectangle starts at
    // (24, 8).
    EXPECT_EQ(tileset.imageSize, Size(32, 16));
    EXPECT_EQ(tileset.columns, 4);
    EXPECT_EQ(tileset.tileCount, 8u);
    EXPECT_EQ(tileset.rectForGid(8), Rect(24, 8, 8, 8));
    // Tile properties are keyed by the local id within the set, not by gid.
    EXPECT_EQ(tileset.tileProperties.at(7).at("type").asInt(), 5);

    // The second half takes the same route with an image whose format the parser cannot measure.
    // It must refuse the map instead of going on with a size of zero.
    tmxtest::MemoryFiles files;
    files.files["t.gif"] = "GIF89a\x20\0\x10\0";
    const std::string gif =
        mapXml("<tileset firstgid=\"1\" name=\"g\" tilewidth=\"8\" tileheight=\"8\">"
               "<image source=\"t.gif\"/></tileset>");
    tmxtest::LogCapture log;
    // The last argument is the name that leads the error message, as a string has no file name of
    // its own.
    const TMXLoadResult refused = TMXParser(files.source()).parseString(gif, "", "gif.tmx");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error, "gif.tmx: tileset \"g\" gives no image size and image \"t.gif\" "
                             "tells none: not a PNG or JPEG file");
}

// Gids are stored row by row, so in this map, 5 cells wide, index 5 is cell (0, 1), index 8 is (3,
// 1) and index 14 is (4, 2).
TEST_F(TMXParserTest, FlipBitsAreKeptBesideTheGid) {
    const TMXLoadResult result = TMXParser().parseFile("grid_gzip.tmx");
    ASSERT_TRUE(result) << result.error;
    const std::vector<std::uint32_t>& front = result.map->layers[1].gids;
    EXPECT_EQ(front[2], 2u | kTMXFlippedHorizontally);
    EXPECT_EQ(front[5], 3u | kTMXFlippedVertically);
    EXPECT_EQ(front[8], 10u | kTMXFlippedDiagonally);
    EXPECT_EQ(front[14], 1u | kTMXFlagsMask);
    // Every bit set still names tile 1, with its properties.
    EXPECT_EQ(result.map->propertiesForGid(front[14]).at("type"), Value(-1));
}

// Covers how property types map onto Value. Colours and paths stay strings exactly as written, so
// "../sound/hit.mp3" is not resolved the way an image path is. A nested class is flattened: its
// own name sits under "spawn" and its members under dotted keys such as "spawn.speed".
TEST_F(TMXParserTest, PropertiesOfEveryType) {
    const TMXLoadResult result = TMXParser().parseFile("grid_base64.tmx");
    ASSERT_TRUE(result) << result.error;
    const TMXMapInfo& map = *result.map;
    // Gid 2 is local tile 1 of the first set.
    const ValueMap& tile = map.propertiesForGid(2);
    const struct {
        const char* name;
        Value value;
        Value::Type type;
    } expected[] = {
        {"label", Value("brick"), Value::Type::String},
        {"count", Value(42), Value::Type::Int},
        {"weight", Value(2.5), Value::Type::Double},
        {"solid", Value(true), Value::Type::Bool},
        {"tint", Value("#ff804020"), Value::Type::String},
        {"sound", Value("../sound/hit.mp3"), Value::Type::String},
        {"target", Value(7), Value::Type::Int},
        {"note", Value("first line\nsecond line"), Value::Type::String},
        {"spawn", Value("Spawn"), Value::Type::String},
        {"spawn.speed", Value(1.5), Value::Type::Double},
        {"spawn.kind", Value("snail"), Value::Type::String},
    };
    // Comparing the count as well makes an extra, unexpected key fail; the loop alone would only
    // notice missing ones.
    EXPECT_EQ(tile.size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        // Fatal, because at() throws on a missing key.
        ASSERT_EQ(tile.count(e.name), 1u);
        // The type is compared apart from the value, so a property read as the wrong type is
        // reported as just that.
        EXPECT_EQ(tile.at(e.name).type(), e.type);
        EXPECT_EQ(tile.at(e.name), e.value);
    }
    EXPECT_EQ(map.propertiesForGid(16).at("type"), Value(5)); // embedded set, local id 7
    // A tile without properties, the empty cell and an id past the last set all give an empty map,
    // so callers need not check the gid first.
    EXPECT_TRUE(map.propertiesForGid(3).empty());
    EXPECT_TRUE(map.propertiesForGid(0).empty());
    EXPECT_TRUE(map.propertiesForGid(99).empty());
    EXPECT_EQ(map.properties.at("title"), Value("grid"));
    EXPECT_EQ(map.properties.at("par"), Value(90));
    EXPECT_EQ(map.layers[1].properties.at("depth"), Value(2));
}

// A group leaves no entry of its own. Its hidden state, opacity and offset are passed down to the
// layers inside it, and must not leak into the sibling that follows the closing tag.
TEST_F(TMXParserTest, GroupsFlattenIntoLayersInDrawingOrder) {
    tmxtest::MemoryFiles files;
    files.files["tiles8.png"] = "";
    const std::string body = tilesetXml() + csvLayerXml("first", "0,0,0,\n0,0,0") +
                             "<group name=\"g\" opacity=\"0.5\" offsetx=\"4\" visible=\"0\">" +
                             csvLayerXml("inner", "1,0,0,\n0,0,8") + "</group>" +
                             csvLayerXml("last", "0,0,0,\n0,0,0");
    const TMXLoadResult result = TMXParser(files.source()).parseString(mapXml(body), "", "g.tmx");
    ASSERT_TRUE(result) << result.error;
    const auto& layers = result.map->layers;
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1].name, "inner");
    EXPECT_FALSE(layers[1].visible);
    EXPECT_FLOAT_EQ(layers[1].opacity, 0.5f);
    EXPECT_EQ(layers[1].offset, Vec2(4, 0));
    EXPECT_TRUE(layers[2].visible);
    EXPECT_EQ(layers[2].name, "last");
}

// In this form a cell is an element. One without a gid attribute is an empty cell, and the flip
// bits are part of the decimal number: 2147483656 is 2147483648 + 8, tile 8 flipped horizontally.
TEST_F(TMXParserTest, TheOldXmlTileFormIsRead) {
    tmxtest::MemoryFiles files;
    files.files["tiles8.png"] = "";
    const std::string tiles = "<tile gid=\"1\"/><tile/><tile gid=\"2147483656\"/>"
                              "<tile gid=\"4\"/><tile gid=\"5\"/><tile gid=\"6\"/>";
    const std::string body =
        tilesetXml() + "<layer name=\"old\"><data>" + tiles + "</data></layer>";
    const TMXLoadResult result = TMXParser(files.source()).parseString(mapXml(body), "", "o.tmx");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.map->layers[0].gids,
              (std::vector<std::uint32_t>{1, 0, 8u | kTMXFlippedHorizontally, 4, 5, 6}));
}

// A tile side may be 4096 and no more, on either axis of the map's tiles and of a tileset's.
TEST_F(TMXParserTest, TileSidesReach4096AndNoFurther) {
    const struct {
        const char* what;
        int mapW, mapH, setW, setH;
        const char* error; // "" when usable
    } cases[] = {
        {"map tiles at the limit", 4096, 4096, 8, 8, ""},
        {"map tiles one wider", 4097, 8, 8, 8, "map tile size 4097 x 8 is not usable"},
        {"map tiles one higher", 8, 4097, 8, 8, "map tile size 8 x 4097 is not usable"},
        {"tileset tiles at the limit", 8, 8, 4096, 4096, ""},
        {"tileset tiles one wider", 8, 8, 4097, 8, "tileset \"x\": tile size 4097 x 8"},
        {"tileset tiles one higher", 8, 8, 8, 4097, "tileset \"x\": tile size 8 x 4097"},
    };
    // An empty entry is enough for the image to be found; its size comes from the XML.
    tmxtest::MemoryFiles files;
    files.files["big.png"] = "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Wraps a number in quotes as an attribute value, so 4097 becomes "4097" with its quotes.
        const auto side = [](int value) { return "\"" + std::to_string(value) + "\""; };
        // Spelled out instead of built with mapXml, which takes one tile size for both axes, while
        // these cases vary width and height separately. The image is 4097 pixels a side so that
        // even the oversized tiles fit in it, leaving the side limit as the reason for refusal.
        // With 4096-pixel tiles it holds a single tile, so the layer uses no gid but 1 and 0.
        const std::string xml = "<map version=\"1.8\" orientation=\"orthogonal\" width=\"3\" "
                                "height=\"2\" tilewidth=" +
                                side(c.mapW) + " tileheight=" + side(c.mapH) +
                                "><tileset firstgid=\"1\" name=\"x\" tilewidth=" + side(c.setW) +
                                " tileheight=" + side(c.setH) +
                                "><image source=\"big.png\" width=\"4097\" height=\"4097\"/>"
                                "</tileset>" +
                                csvLayerXml("land", "1,0,0,\n0,0,1") + "</map>";
        tmxtest::LogCapture log;
        const TMXLoadResult result = TMXParser(files.source()).parseString(xml, "", "edge.tmx");
        EXPECT_EQ(bool(result), std::string(c.error).empty()) << result.error;
        // For the usable cases c.error is "", which find() locates at position 0 in any string, so
        // this check passes there and the line above does the work.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

// One refused map: a label for the failure trace, the complete document, and text the error must
// contain. The label is a bare pointer, so it has to be a literal or something else that outlives
// the table.
struct BadMap {
    const char* what;
    std::string xml;
    std::string message; // part of the error
};

// Each entry starts from input that would load and breaks one thing, so the expected message can
// be pinned to that fault. An entry with two faults would depend on the order in which the parser
// checks them.
TEST_F(TMXParserTest, BrokenMapsAreReportedWithTheFileAndTheFault) {
    // Eight tiles with gids 1 to 8, which is why a 9 in a layer is in no tileset.
    const std::string set = tilesetXml();
    // Six cells, matching the 3 x 2 map that mapXml builds by default.
    const std::string layer = csvLayerXml("land", "1,2,3,\n4,5,6");
    // Several values sit just past a limit. The "sky" layer has 2097152 cells, allowed alone, but
    // the 6 of "land" push the total over. A spacing of -8 on 8-pixel tiles gives a step of 0,
    // which no column count can be divided by. Two offsets of 3e38 are finite floats, yet their
    // sum exceeds about 3.4e38 and becomes infinite. 4294967296 is 2 to the power 32, one more
    // than a 32-bit gid can hold. Six tiles need 24 bytes, four per gid.
    const BadMap cases[] = {
        {"not xml", "<map width=", "not valid XML"},
        {"no map element", "<tileset/>", "no <map> element"},
        {"isometric", "<map orientation=\"isometric\" width=\"1\" height=\"1\"/>",
         "orientation \"isometric\""},
        {"infinite", "<map infinite=\"1\" width=\"1\" height=\"1\"/>", "infinite maps"},
        {"no size", "<map width=\"0\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"/>",
         "map size 0 x 2"},
        {"too many cells", mapXml(set + layer, 3000, 1000),
         "map size 3000 x 1000 is not usable (at most 2097152 cells)"},
        {"layers together too large",
         mapXml(set + layer + "<layer name=\"sky\" width=\"2097152\" height=\"1\"/>"),
         "layer \"sky\" brings the cells of all layers above 2097152"},
        {"nan tile size", "<map width=\"1\" height=\"1\" tilewidth=\"nan\" tileheight=\"8\"/>",
         "map tile size nan x 8 is not usable (each side above 0 and at most 4096)"},
        {"no tile size", "<map width=\"1\" height=\"1\" tilewidth=\"8\"/>",
         "map tile size 8 x 0 is not usable"},
        {"negative tile size", "<map width=\"1\" height=\"1\" tilewidth=\"-8\" tileheight=\"8\"/>",
         "map tile size -8 x 8"},
        {"absurd tile size", mapXml(set + layer, 3, 2, 8192), "map tile size 8192 x 8192"},
        {"tileset tile size inf",
         mapXml("<tileset firstgid=\"1\" name=\"x\" tilewidth=\"inf\" tileheight=\"8\">"
                "<image source=\"tiles8.png\" width=\"32\" height=\"16\"/></tileset>" +
                layer),
         "tileset \"x\": tile size inf x 8 is not usable"},
        {"zero tile step",
         mapXml("<tileset firstgid=\"1\" name=\"x\" tilewidth=\"8\" tileheight=\"8\" "
                "spacing=\"-8\"><image source=\"tiles8.png\" width=\"32\" height=\"16\"/>"
                "</tileset>" +
                layer),
         "tileset \"x\": spacing -8 leaves no step between tiles"},
        {"nan image size",
         mapXml("<tileset firstgid=\"1\" name=\"x\" tilewidth=\"8\" tileheight=\"8\">"
                "<image source=\"tiles8.png\" width=\"nan\" height=\"16\"/></tileset>" +
                layer),
         "tileset \"x\" has no usable tile grid"},
        {"margin beyond the image",
         mapXml("<tileset firstgid=\"1\" name=\"x\" tilewidth=\"8\" tileheight=\"8\" "
                "margin=\"2147483647\"><image source=\"tiles8.png\" width=\"32\" "
                "height=\"16\"/></tileset>" +
                layer),
         "tileset \"x\" has no usable tile grid"},
        {"nan tile offset",
         mapXml("<tileset firstgid=\"1\" name=\"x\" tilewidth=\"8\" tileheight=\"8\">"
                "<tileoffset x=\"nan\" y=\"0\"/><image source=\"tiles8.png\" width=\"32\" "
                "height=\"16\"/></tileset>" +
                layer),
         "tileset \"x\": tile offset is not a number"},
        {"nan opacity",
         mapXml(set + "<layer name=\"land\" opacity=\"nan\"><data encoding=\"csv\">"
                      "1,2,3,4,5,6</data></layer>"),
         "layer \"land\" has an opacity or offset that is not a finite number"},
        {"offsets adding up to infinity",
         mapXml(set + "<group name=\"g\" offsetx=\"3e38\"><layer name=\"land\" "
                      "offsetx=\"3e38\"><data encoding=\"csv\">1,2,3,4,5,6</data></layer>"
                      "</group>"),
         "layer \"land\" has an opacity or offset that is not a finite number"},
        {"missing tsx", mapXml("<tileset firstgid=\"1\" source=\"sets/none.tsx\"/>" + layer),
         "tileset file \"sets/none.tsx\" not found"},
        {"missing image",
         mapXml("<tileset firstgid=\"1\" name=\"x\" tilewidth=\"8\" tileheight=\"8\">"
                "<image source=\"gone.png\" width=\"32\" height=\"16\"/></tileset>" +
                layer),
         "image \"gone.png\" not found"},
        {"no firstgid", mapXml("<tileset name=\"x\"/>" + layer), "no valid firstgid"},
        {"gid out of range", mapXml(set + csvLayerXml("land", "1,2,3,\n4,9,6")),
         "layer \"land\" cell (1, 1): tile id 9 is in no tileset"},
        {"csv too short", mapXml(set + csvLayerXml("land", "1,2,3,\n4,5")),
         "layer \"land\": csv data holds 5 tiles, expected 6"},
        {"csv too long", mapXml(set + csvLayerXml("land", "1,2,3,\n4,5,6,7")), "holds 7 tiles"},
        {"csv junk", mapXml(set + csvLayerXml("land", "1,2,x,\n4,5,6")), "csv entry 3"},
        {"csv gid beyond 32 bits", mapXml(set + csvLayerXml("land", "1,2,3,\n4,5,4294967296")),
         "csv entry 6 is out of range"},
        {"base64 too short",
         mapXml(set + "<layer name=\"land\"><data encoding=\"base64\">AQAAAA==</data></layer>"),
         "data holds 4 bytes, expected 24 (6 tiles)"},
        {"bad base64",
         mapXml(set + "<layer name=\"land\"><data encoding=\"base64\">AQ*A</data></layer>"),
         "invalid character"},
        {"corrupt zlib",
         mapXml(set + "<layer name=\"land\"><data encoding=\"base64\" "
                      "compression=\"zlib\">eJxjZGBgYMSCAQBsAPg=</data></layer>"),
         "zlib data is corrupt"},
        {"unknown compression",
         mapXml(set + "<layer name=\"land\"><data encoding=\"base64\" "
                      "compression=\"lz4\">AAAA</data></layer>"),
         "unknown compression \"lz4\""},
        {"unknown encoding",
         mapXml(set + "<layer name=\"land\"><data encoding=\"hex\">00</data></layer>"),
         "unknown encoding \"hex\""},
        {"no data", mapXml(set + "<layer name=\"land\"/>"), "layer \"land\" has no data"},
        {"chunks",
         mapXml(set + "<layer name=\"land\"><data encoding=\"csv\"><chunk/></data></layer>"),
         "stored in chunks"},
        {"bad int property",
         mapXml(tilesetXml(1, 8,
                           "<tile id=\"2\"><properties><property name=\"type\" type=\"int\" "
                           "value=\"brick\"/></properties></tile>") +
                layer),
         "tile 2 property \"type\" of type int has the value \"brick\""},
        {"bad bool property",
         mapXml("<properties><property name=\"on\" type=\"bool\" value=\"yes\"/></properties>" +
                set + layer),
         "map property \"on\" of type bool"},
        {"unknown property type",
         mapXml(set + "<layer name=\"land\"><properties><property name=\"p\" type=\"list\"/>"
                      "</properties><data encoding=\"csv\">1,2,3,4,5,6</data></layer>"),
         "layer \"land\" property \"p\" has the unknown type \"list\""},
        {"tile id outside the set", mapXml(tilesetXml(1, 8, "<tile id=\"8\"/>") + layer),
         "tile id 8 is outside its 8 tiles"},
        {"image collection",
         mapXml("<tileset firstgid=\"1\" name=\"c\" tilewidth=\"8\" tileheight=\"8\">"
                "<tile id=\"0\"><image source=\"a.png\"/></tile></tileset>" +
                layer),
         "collections of images"},
    };
    // Wraps a good layer from the inside out in 100 groups, well past the limit of 64, so depth is
    // the sole thing wrong with it.
    std::string deep = csvLayerXml("land", "1,2,3,\n4,5,6");
    for (int i = 0; i < 100; ++i) {
        deep = "<group>" + deep + "</group>";
    }
    // The table is a fixed array, so it is copied into a vector to which the two generated cases
    // can be added.
    std::vector<BadMap> all(std::begin(cases), std::end(cases));
    all.push_back({"groups too deep", mapXml(set + deep), "nested more than 64 deep"});
    // The innermost class has no members; each pass wraps what exists so far as the single member
    // of a new class.
    std::string nested;
    for (int i = 0; i < 100; ++i) {
        nested = "<property name=\"c\" type=\"class\"><properties>" + nested +
                 "</properties></property>";
    }
    all.push_back({"classes too deep", mapXml("<properties>" + nested + "</properties>" + set),
                   "nests classes more than 64 deep"});
    tmxtest::MemoryFiles files;
    // The one file that exists in this test. The cases for a missing .tsx and a missing image rely
    // on their names not being here.
    files.files["tiles8.png"] = "";
    for (const BadMap& c : all) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that the line count starts from zero for each map.
        tmxtest::LogCapture log;
        const TMXLoadResult result = TMXParser(files.source()).parseString(c.xml, "", "bad.tmx");
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find("bad.tmx"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        // A refusal is logged exactly once, with the same text that the caller receives. The check
        // is fatal because lines[0] is read next.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(result.error), std::string::npos) << log.lines[0];
    }
}

// The message leads with the .tsx, where the fault lies, and adds the map that asked for it. The
// image is reported by its resolved name, map/t.png, not by the bare t.png in the XML.
TEST_F(TMXParserTest, FaultsInsideATilesetFileNameThatFile) {
    tmxtest::MemoryFiles files;
    files.files["map/t.tsx"] = "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\">"
                               "<image source=\"t.png\" width=\"32\" height=\"16\"/></tileset>";
    files.files["map/l.tmx"] = mapXml("<tileset firstgid=\"1\" source=\"t.tsx\"/>");
    tmxtest::LogCapture log;
    const TMXLoadResult result = TMXParser(files.source()).parseFile("map/l.tmx");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error.find("map/t.tsx (tileset of map/l.tmx): tileset \"t\": image "
                                "\"map/t.png\" not found"),
              std::string::npos)
        << result.error;

    const TMXLoadResult missing = TMXParser(files.source()).parseFile("map/none.tmx");
    EXPECT_EQ(missing.error, "map/none.tmx: map file not found");
    // One capture spans both loads, so this is one line for each.
    EXPECT_EQ(log.lines.size(), 2u);
}

} // namespace
