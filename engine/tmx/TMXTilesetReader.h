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

// Tiles larger than this on a side are taken for a damaged file.
constexpr float kTMXMaxTileSize = 4096;

// What is wrong with a tile size ("tile size nan x 8 is not usable ..."), or "" when each
// side is a finite number above 0 and at most kTMXMaxTileSize.
std::string tmxTileSizeFault(const Size& size);

// The attribute as a number, `fallback` when it is absent; false for nan or infinity.
[[nodiscard]] bool readFiniteAttribute(const pugi::xml_node& node, const char* name, float fallback,
                                       float& out);

} // namespace engine
