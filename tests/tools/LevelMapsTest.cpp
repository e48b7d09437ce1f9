/*
 * Loads levels 1 to 10 through the engine's tile map reader and checks the layout rules on every
 * cell of every layer. The fixture points the global file lookup at the source assets and collects
 * log lines, so a map that loads but logs anything still fails. Each level is a separate test
 * case, and teardown puts the shared state back between them.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXTiledMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Every shipped level, read the way the game reads it: search path "res", "map/levelN.tmx".
class LevelMapsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        FileUtils::instance().setAssetRoots({std::string(BERRY_SOURCE_DIR) + "/assets"});
        FileUtils::instance().setSearchPaths({"res"});
        previous_ = setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // Drained while the sink is still installed, so lines logged by objects released here go
        // to this fixture. The sink captures this and must be replaced before the fixture is
        // destroyed.
        AutoreleasePool::instance().drain();
        setLogSink(previous_);
        FileUtils::instance().setSearchPaths({});
        FileUtils::instance().setAssetRoots({});
    }

    std::vector<std::string> logLines;

private:
    LogSink previous_;
};

// A tile without a "type" property gives 0, which matches neither the hero start (-1) nor water
// (4) tested below.
int typeOf(const TMXTiledMap& map, std::uint32_t gid) {
    const ValueMap& properties = map.getPropertiesForGID(gid);
    auto it = properties.find("type");
    return it == properties.end() ? 0 : it->second.asInt();
}

TEST_P(LevelMapsTest, LoadsWithItsLayersAndOneHeroStart) {
    const std::string file = "map/level" + std::to_string(GetParam()) + ".tmx";
    RefPtr<TMXTiledMap> map(TMXTiledMap::create(file));
    ASSERT_TRUE(map) << (logLines.empty() ? "" : logLines.front());
    // Fatal on mismatch, because the loop below indexes three layers.
    ASSERT_EQ(map->layers().size(), 3u);
    const char* order[] = {"decoration", "water", "land"}; // drawn back to front
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(map->layers()[static_cast<std::size_t>(i)]->name(), order[i]);
    }
    EXPECT_EQ(map->tileSize(), Size(128, 128));
    const int width = static_cast<int>(map->mapSize().width);
    const int height = static_cast<int>(map->mapSize().height);
    // With 100 rows, column 1 row 100 and column 2 row 0 would both get tag 200.
    EXPECT_LT(height, 100); // sprites are tagged column * 100 + row
    EXPECT_GE(width, 20);

    int heroStarts = 0;
    for (const RefPtr<TMXLayer>& layer : map->layers()) {
        for (int col = 0; col < width; ++col) {
            for (int row = 0; row < height; ++row) {
                const std::uint32_t gid = layer->tileGIDAt(col, row);
                const ValueMap& properties = map->getPropertiesForGID(gid);
                if (layer->name() != "decoration" && !properties.empty()) {
                    EXPECT_EQ(properties.count("type"), 1u)
                        << layer->name() << " (" << col << ", " << row << ")";
                }
                if (typeOf(*map, gid) == -1) {
                    EXPECT_EQ(layer->name(), "land") << "hero start at " << col << ", " << row;
                    ++heroStarts;
                }
                // Gid 0 is a cell with no tile, so gaps in the water layer are allowed.
                if (layer->name() == "water" && gid != 0) {
                    EXPECT_EQ(typeOf(*map, gid), 4) << "water (" << col << ", " << row << ")";
                }
            }
        }
    }
    EXPECT_EQ(heroStarts, 1);
    // The streamed front() is evaluated only on failure, when at least one line exists.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

// Range leaves out its end value, so the last level is 10.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelMapsTest, ::testing::Range(1, 11));

} // namespace
