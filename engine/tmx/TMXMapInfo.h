#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/tmx/TMXLayerInfo.h"
#include "engine/tmx/TMXTilesetInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A parsed orthogonal map: what the file says, checked, with nothing loaded yet.
struct TMXMapInfo {
    // The name the map was loaded by (or given), for messages.
    std::string source;
    int width = 0;
    int height = 0;
    Size tileSize;
    ValueMap properties;
    // Ascending firstGid.
    std::vector<TMXTilesetInfo> tilesets;
    // File order: the first is drawn first (furthest back).
    std::vector<TMXLayerInfo> layers;

    // The tileset that holds the gid (flip bits ignored); nullptr for 0 or an unknown id.
    const TMXTilesetInfo* tilesetForGid(std::uint32_t gid) const;
    // Index into tilesets, or -1 as tilesetForGid.
    int tilesetIndexForGid(std::uint32_t gid) const;
    // The tile's properties (flip bits ignored); an empty map when it has none.
    const ValueMap& propertiesForGid(std::uint32_t gid) const;
    // nullptr when no layer has the name.
    const TMXLayerInfo* layerNamed(const std::string& name) const;
};

} // namespace engine
