#include "engine/tmx/TMXTilesetReader.h"

#include "engine/base/ImageHeader.h"
#include "engine/tmx/TMXPath.h"
#include "engine/tmx/TMXProperties.h"

namespace engine {
namespace {

// Large enough for any tileset, small enough that a damaged count cannot exhaust memory.
constexpr long long kMaxTiles = 1LL << 24;

bool fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

// Older Tiled versions saved no image size: like Tiled, take it from the image itself.
bool readImageSize(const TMXFileSource& files, TMXTilesetInfo& tileset, std::string& error) {
    const std::optional<std::string> head =
        files.head(tileset.imagePath, ImageHeader::kMaxHeadBytes);
    if (!head) {
        return fail(error, "tileset \"" + tileset.name + "\": image \"" + tileset.imagePath +
                               "\" cannot be read");
    }
    std::string why;
    const std::optional<Size> size = ImageHeader::readSize(*head, why);
    if (!size) {
        return fail(error, "tileset \"" + tileset.name + "\" gives no image size and image \"" +
                               tileset.imagePath + "\" tells none: " + why);
    }
    tileset.imageSize = *size;
    return true;
}

bool readImage(const pugi::xml_node& node, const std::string& folder, const TMXFileSource& files,
               TMXTilesetInfo& tileset, std::string& error) {
    const pugi::xml_node image = node.child("image");
    const std::string source = image.attribute("source").value();
    if (source.empty()) {
        return fail(error, "tileset \"" + tileset.name +
                               "\" has no image (collections of images are not supported)");
    }
    tileset.imagePath = tmxJoinPath(folder, source);
    if (!files.exists(tileset.imagePath)) {
        return fail(error, "tileset \"" + tileset.name + "\": image \"" + tileset.imagePath +
                               "\" not found");
    }
    if (image.attribute("width") && image.attribute("height")) {
        tileset.imageSize =
            Size(image.attribute("width").as_float(0), image.attribute("height").as_float(0));
    } else if (!readImageSize(files, tileset, error)) {
        return false;
    }
    const float stepX = tileset.tileSize.width + tileset.spacing;
    const float stepY = tileset.tileSize.height + tileset.spacing;
    const float usableW = tileset.imageSize.width - 2 * tileset.margin + tileset.spacing;
    const float usableH = tileset.imageSize.height - 2 * tileset.margin + tileset.spacing;
    tileset.columns = node.attribute("columns").as_int(static_cast<int>(usableW / stepX));
    const long long rows = static_cast<long long>(usableH / stepY);
    const long long count = node.attribute("tilecount").as_llong(tileset.columns * rows);
    if (tileset.columns <= 0 || count <= 0 || count > kMaxTiles) {
        return fail(error, "tileset \"" + tileset.name + "\" has no usable tile grid");
    }
    tileset.tileCount = static_cast<std::uint32_t>(count);
    return true;
}

} // namespace

bool readTilesetElement(const pugi::xml_node& node, const std::string& folder,
                        const TMXFileSource& files, TMXTilesetInfo& tileset, std::string& error) {
    tileset.name = node.attribute("name").value();
    tileset.tileSize =
        Size(node.attribute("tilewidth").as_float(0), node.attribute("tileheight").as_float(0));
    if (tileset.tileSize.width <= 0 || tileset.tileSize.height <= 0) {
        return fail(error, "tileset \"" + tileset.name + "\" has no tile size");
    }
    tileset.spacing = node.attribute("spacing").as_int(0);
    tileset.margin = node.attribute("margin").as_int(0);
    const pugi::xml_node offset = node.child("tileoffset");
    tileset.tileOffset = Vec2(offset.attribute("x").as_float(0), offset.attribute("y").as_float(0));
    if (!readImage(node, folder, files, tileset, error)) {
        return false;
    }
    for (pugi::xml_node tile : node.children("tile")) {
        const long long id = tile.attribute("id").as_llong(-1);
        if (id < 0 || id >= static_cast<long long>(tileset.tileCount)) {
            return fail(error, "tileset \"" + tileset.name + "\": tile id " +
                                   std::string(tile.attribute("id").value()) + " is outside its " +
                                   std::to_string(tileset.tileCount) + " tiles");
        }
        ValueMap properties;
        std::string why;
        if (!readProperties(tile.child("properties"), properties, why)) {
            return fail(error, "tile " + std::to_string(id) + " " + why);
        }
        if (!properties.empty()) {
            tileset.tileProperties[static_cast<std::uint32_t>(id)] = std::move(properties);
        }
    }
    return true;
}

} // namespace engine
