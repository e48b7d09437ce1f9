#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

// The four top bits of a stored gid; the rest is the tile's global id.
constexpr std::uint32_t kTMXFlippedHorizontally = 0x80000000u;
constexpr std::uint32_t kTMXFlippedVertically = 0x40000000u;
constexpr std::uint32_t kTMXFlippedDiagonally = 0x20000000u;
constexpr std::uint32_t kTMXRotatedHexagonal120 = 0x10000000u;
constexpr std::uint32_t kTMXFlagsMask = 0xF0000000u;

// One tileset of a map, cut from a single image.
struct TMXTilesetInfo {
    std::string name;
    std::uint32_t firstGid = 1;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    int columns = 0;
    std::uint32_t tileCount = 0;
    // Drawing offset of every tile in pixels, x right and y down as Tiled saves it.
    Vec2 tileOffset;
    // The image as FileUtils finds it: relative names are resolved against the folder of
    // the file that names the image (the map, or the .tsx).
    std::string imagePath;
    Size imageSize;
    // Properties by local tile id (gid - firstGid); tiles without properties are absent.
    std::unordered_map<std::uint32_t, ValueMap> tileProperties;

    bool containsGid(std::uint32_t gid) const {
        return gid >= firstGid && gid - firstGid < tileCount;
    }
    // Texels of a tile: origin at the image's top-left, y down.
    Rect rectForGid(std::uint32_t gid) const {
        const std::uint32_t local = gid - firstGid;
        const auto col = static_cast<float>(local % static_cast<std::uint32_t>(columns));
        const auto row = static_cast<float>(local / static_cast<std::uint32_t>(columns));
        return Rect(margin + col * (tileSize.width + spacing),
                    margin + row * (tileSize.height + spacing), tileSize.width, tileSize.height);
    }
};

} // namespace engine
