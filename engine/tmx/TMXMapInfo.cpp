/*
 * Answers lookups on a parsed map: which tileset holds a gid, what properties a tile has, and
 * which layer bears a name. The gid lookups go through tilesetIndexForGid, a binary search that
 * needs the tilesets sorted by ascending firstGid.
 */
#include "engine/tmx/TMXMapInfo.h"

#include <algorithm>

namespace engine {

int TMXMapInfo::tilesetIndexForGid(std::uint32_t gid) const {
    gid &= ~kTMXFlagsMask;
    if (gid == 0) {
        return -1;
    }
    // The last tileset that starts at or before the gid.
    auto it = std::upper_bound(
        tilesets.begin(), tilesets.end(), gid,
        [](std::uint32_t g, const TMXTilesetInfo& tileset) { return g < tileset.firstGid; });
    if (it == tilesets.begin()) {
        return -1;
    }
    // With tilesets starting at 1 and 101, gid 50 finds the second as the first one beyond it, and
    // stepping back gives the first. The range check then rejects ids in a gap after a tileset's
    // last tile.
    --it;
    return it->containsGid(gid) ? static_cast<int>(it - tilesets.begin()) : -1;
}

const TMXTilesetInfo* TMXMapInfo::tilesetForGid(std::uint32_t gid) const {
    const int index = tilesetIndexForGid(gid);
    return index < 0 ? nullptr : &tilesets[static_cast<std::size_t>(index)];
}

const ValueMap& TMXMapInfo::propertiesForGid(std::uint32_t gid) const {
    // The result is a reference, so the empty answer has to outlive the call.
    static const ValueMap none;
    gid &= ~kTMXFlagsMask;
    const TMXTilesetInfo* tileset = tilesetForGid(gid);
    if (!tileset) {
        return none;
    }
    // Keyed by the id within the tileset: gid 105 in a tileset starting at 101 is tile 4.
    auto it = tileset->tileProperties.find(gid - tileset->firstGid);
    return it == tileset->tileProperties.end() ? none : it->second;
}

const TMXLayerInfo* TMXMapInfo::layerNamed(const std::string& name) const {
    // When several layers share a name, the first in file order is returned.
    for (const TMXLayerInfo& layer : layers) {
        if (layer.name == name) {
            return &layer;
        }
    }
    return nullptr;
}

} // namespace engine
