#pragma once

#include "engine/tmx/TMXParser.h"
#include "engine/tmx/TMXTilesetInfo.h"

#include <pugixml.hpp>

#include <string>

namespace engine {

// Reads what a <tileset> element (embedded, or the root of a .tsx) says about its tiles:
// sizes, image, grid and tile properties; firstgid is the map's. The image is resolved
// against `folder` and must exist in `files`. False with a reason in `error`.
[[nodiscard]] bool readTilesetElement(const pugi::xml_node& node, const std::string& folder,
                                      const TMXFileSource& files, TMXTilesetInfo& tileset,
                                      std::string& error);

} // namespace engine
