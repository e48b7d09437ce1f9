#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One tile layer as saved: width x height gids, row 0 at the top, each with its flip bits.
struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1;
    // Pixels, x right and y down as Tiled saves it.
    Vec2 offset;
    ValueMap properties;
    std::vector<std::uint32_t> gids;
};

} // namespace engine
