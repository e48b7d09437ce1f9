#pragma once

// A map cell's side in map units: the file's 128-pixel tiles are drawn at half scale.
constexpr float kMapCellSize = 64;

// Codes of the "land" and "water" tiles (their int property "type") and of what the map's
// tile query reports for a cell.
enum TileType : int {
    kTileTypeHeroStart = -1, // removed from "land" when the map loads
    kTileTypeGround = 0,     // a "land" tile without properties
    kTileTypeBrick = 1,
    kTileTypeGoldBlock = 2,
    kTileTypeWater = 3,     // reported for a type-4 "water" cell with no "land" tile
    kTileTypeWaterTile = 4, // the animated water tile itself
    kTileTypeCoin = 5,
    kTileTypeSnail = 10,
    kTileTypeSnailAlt = 11,
    kTileTypeHornet = 12,
    kTileTypeHedgehog = 13,
    kTileTypeEmpty = 14, // open space, or outside the map
};

// Codes that can be stood on.
inline bool isSolidTile(int code) {
    return code == kTileTypeGround || code == kTileTypeBrick || code == kTileTypeGoldBlock;
}

// Codes that stop sideways and upward movement: the solid ones and water.
inline bool isBlockingTile(int code) {
    return isSolidTile(code) || code == kTileTypeWater;
}
