/*
 * Reduces a level map to two parallel arrays: what the "land" layer holds, and what a query for a
 * cell answers. Both factories fill the arrays in row order and then call index(), which picks the
 * marker cells out of the land array. The hero start is kept in the land array alone, so the
 * marker lists see it while solid() and floor() do not.
 */
#include "tools/levels/check/LevelGrid.h"

#include "engine/tmx/TMXParser.h"
#include "game/enemies/EnemyKinds.h"

#include <filesystem>

namespace levelcheck {

namespace {

engine::TMXFileSource diskFiles() {
    return {[](const std::string& path, std::size_t maxBytes) {
                return engine::readFile(path, maxBytes);
            },
            [](const std::string& path) { return std::filesystem::exists(path); }};
}

// The "type" of a tile that has properties, 0 for one without; nullopt for no tile.
std::optional<int> typeOf(const engine::TMXMapInfo& map, std::uint32_t gid) {
    // The high bits of a gid carry flip flags. Left in, they would make a flipped tile miss its
    // properties and an empty cell look filled.
    gid &= ~engine::kTMXFlagsMask;
    if (gid == 0) {
        return std::nullopt;
    }
    const engine::ValueMap& properties = map.propertiesForGid(gid);
    auto it = properties.find("type");
    return it == properties.end() ? 0 : it->second.asInt();
}

} // namespace

std::optional<LevelGrid> LevelGrid::load(const std::string& path, std::string& error) {
    engine::TMXLoadResult result = engine::TMXParser(diskFiles()).parseFile(path);
    if (!result) {
        error = result.error;
        return std::nullopt;
    }
    const engine::TMXMapInfo& map = *result.map;
    const engine::TMXLayerInfo* land = map.layerNamed("land");
    const engine::TMXLayerInfo* water = map.layerNamed("water");
    // "decoration" is required but not read here. The loop must come before the cells are read,
    // since `land` and `water` may be null until it has passed.
    for (const char* name : {"land", "water", "decoration"}) {
        if (!map.layerNamed(name)) {
            error = path + ": no layer \"" + name + "\"";
            return std::nullopt;
        }
    }
    LevelGrid grid;
    grid.width_ = map.width;
    grid.height_ = map.height;
    // The cast comes first so that the product is computed as size_t and not as int.
    const std::size_t cells = static_cast<std::size_t>(map.width) * map.height;
    grid.land_.assign(cells, kTileTypeEmpty);
    grid.codes_.assign(cells, kTileTypeEmpty);
    for (std::size_t i = 0; i < cells; ++i) {
        const std::optional<int> landType = typeOf(map, land->gids[i]);
        const std::optional<int> waterType = typeOf(map, water->gids[i]);
        grid.land_[i] = landType.value_or(kTileTypeEmpty);
        // A land tile hides water in the same cell, even one without a type, which counts as 0.
        // The hero start is treated as no tile, so water under it shows through; with no water
        // there the cell stays kTileTypeEmpty.
        if (landType && *landType != kTileTypeHeroStart) {
            grid.codes_[i] = *landType;
        } else if (waterType && *waterType == kTileTypeWaterTile) {
            grid.codes_[i] = kTileTypeWater;
        }
    }
    grid.index();
    return grid;
}

// The width is taken from the first row, so the rows must be equally long for the offsets in
// code() to hold.
LevelGrid LevelGrid::fromCodes(const std::vector<std::vector<int>>& rows) {
    LevelGrid grid;
    grid.height_ = static_cast<int>(rows.size());
    grid.width_ = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const std::vector<int>& row : rows) {
        for (int code : row) {
            grid.land_.push_back(code == kTileTypeWater ? kTileTypeEmpty : code);
            grid.codes_.push_back(code == kTileTypeHeroStart ? kTileTypeEmpty : code);
        }
    }
    grid.index();
    return grid;
}

// Going column by column leaves each list in the order of Cell's operator<. A hero start or coin
// lands in its own list and in markers_; gold blocks and enemies are in markers_ only.
void LevelGrid::index() {
    for (int col = 0; col < width_; ++col) {
        for (int row = 0; row < height_; ++row) {
            const int land = landCode(col, row);
            if (land == kTileTypeHeroStart) {
                heroStarts_.push_back({col, row});
            }
            if (land == kTileTypeCoin) {
                coins_.push_back({col, row});
            }
            if (land == kTileTypeHeroStart || land == kTileTypeGoldBlock || land == kTileTypeCoin ||
                enemyKindForTile(land)) {
                markers_.push_back({col, row});
            }
        }
    }
}

int LevelGrid::code(int col, int row) const {
    if (row >= height_ || col >= width_ || row < 0 || col < 0) {
        return kTileTypeEmpty;
    }
    // Rows lie one after another: in a map 10 wide, column 3 of row 2 is element 23.
    return codes_[static_cast<std::size_t>(row) * width_ + col];
}

int LevelGrid::landCode(int col, int row) const {
    if (row >= height_ || col >= width_ || row < 0 || col < 0) {
        return kTileTypeEmpty;
    }
    return land_[static_cast<std::size_t>(row) * width_ + col];
}

bool LevelGrid::solid(int col, int row) const {
    return isBlockingTile(code(col, row));
}

bool LevelGrid::floor(int col, int row) const {
    return isSolidTile(code(col, row));
}

} // namespace levelcheck
