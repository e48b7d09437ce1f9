/*
 * Fills a TMXTilesetInfo from one tileset element, checking its numbers before anything is
 * computed from them. readTilesetElement takes the tile size, spacing and margin first, because
 * readImage derives the grid from them, and reads the tile properties last, because their ids are
 * checked against the tile count that readImage sets. The first fault ends the read with a reason
 * naming the tileset or tile, and the tileset may then be partly filled. firstGid is left
 * untouched.
 */
#include "engine/tmx/TMXTilesetReader.h"

#include "engine/base/ImageHeader.h"
#include "engine/tmx/TMXPath.h"
#include "engine/tmx/TMXProperties.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Large enough for any tileset, small enough that a damaged count cannot exhaust memory.
constexpr long long kMaxTiles = 1LL << 24;

// Returns false in every case, so a caller can report and leave in one statement.
bool fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

// Older Tiled versions saved no image size: like Tiled, take it from the image itself.
bool readImageSize(const TMXFileSource& files, TMXTilesetInfo& tileset, std::string& error) {
    // At most kMaxHeadBytes are read, since the size is taken from the image's header alone.
    const FileRead head = files.head(tileset.imagePath, ImageHeader::kMaxHeadBytes);
    if (!head) {
        return fail(error, "tileset \"" + tileset.name + "\": image \"" + tileset.imagePath +
                               "\" cannot be read" + (head.why.empty() ? "" : ": " + head.why));
    }
    std::string why;
    const std::optional<Size> size = ImageHeader::readSize(head.bytes, why);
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
    // pugixml answers a missing element or attribute with an empty value, so a tileset without an
    // image element also ends here.
    if (source.empty()) {
        return fail(error, "tileset \"" + tileset.name +
                               "\" has no image (collections of images are not supported)");
    }
    tileset.imagePath = tmxJoinPath(folder, source);
    if (!files.exists(tileset.imagePath)) {
        return fail(error, "tileset \"" + tileset.name + "\": image \"" + tileset.imagePath +
                               "\" not found");
    }
    // The stated size counts only when both sides are given; with just one, both are taken from
    // the image.
    if (image.attribute("width") && image.attribute("height")) {
        tileset.imageSize =
            Size(image.attribute("width").as_float(0), image.attribute("height").as_float(0));
    } else if (!readImageSize(files, tileset, error)) {
        return false;
    }
    // In double: a damaged margin, spacing or image size must neither overflow nor reach an
    // integer conversion out of range.
    const double stepX = static_cast<double>(tileset.tileSize.width) + tileset.spacing;
    const double stepY = static_cast<double>(tileset.tileSize.height) + tileset.spacing;
    // Negative spacing passes as long as a step remains: -4 with 16 pixel tiles steps by 12, while
    // -16 would leave 0 and a division by zero below.
    if (stepX <= 0 || stepY <= 0) {
        return fail(error, "tileset \"" + tileset.name + "\": spacing " +
                               std::to_string(tileset.spacing) + " leaves no step between tiles");
    }
    // There is one gap fewer than there are tiles, so one spacing is added back before dividing.
    // Four 16 pixel tiles with spacing 1 and margin 1 need an image 69 wide: 69 - 2 + 1 = 68, and
    // 68 / 17 = 4. Without the added 1 the last column would be lost.
    const double usableW = tileset.imageSize.width - 2.0 * tileset.margin + tileset.spacing;
    const double usableH = tileset.imageSize.height - 2.0 * tileset.margin + tileset.spacing;
    const double fitW = usableW / stepX;
    const double fitH = usableH / stepY;
    // Written as a negated range so that nan, which fails every comparison, is refused too. The
    // upper bound keeps the integer conversions below in range.
    if (!(fitW >= 0 && fitW <= kMaxTiles && fitH >= 0 && fitH <= kMaxTiles)) {
        return fail(error, "tileset \"" + tileset.name + "\" has no usable tile grid");
    }
    // The file's own column count wins; otherwise the fraction is dropped, so a partial tile at
    // the right edge is not counted.
    tileset.columns = node.attribute("columns").as_int(static_cast<int>(fitW));
    const long long rows = static_cast<long long>(fitH);
    // rows is a long long, so this product is computed in 64 bits and cannot overflow even with a
    // huge column count from the file.
    const long long count = node.attribute("tilecount").as_llong(tileset.columns * rows);
    // rectForGid divides by columns, so zero must not get past this point; the limit on count also
    // makes the cast below lossless.
    if (tileset.columns <= 0 || count <= 0 || count > kMaxTiles) {
        return fail(error, "tileset \"" + tileset.name + "\" has no usable tile grid");
    }
    tileset.tileCount = static_cast<std::uint32_t>(count);
    return true;
}

// %g keeps messages short ("16", where std::to_string gives "16.000000") and also prints nan and
// infinity.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

std::string tmxTileSizeFault(const Size& size) {
    // nan fails the first comparison and infinity the second, so neither needs a test of its own.
    const auto usable = [](float side) { return side > 0 && side <= kTMXMaxTileSize; };
    if (usable(size.width) && usable(size.height)) {
        return "";
    }
    return "tile size " + number(size.width) + " x " + number(size.height) +
           " is not usable (each side above 0 and at most " + number(kTMXMaxTileSize) + ")";
}

// out is written even when the result is false. A null node counts as an absent attribute, which
// is how a tileset without a tileoffset element gets 0, 0.
bool readFiniteAttribute(const pugi::xml_node& node, const char* name, float fallback, float& out) {
    out = node.attribute(name).as_float(fallback);
    return std::isfinite(out);
}

bool readTilesetElement(const pugi::xml_node& node, const std::string& folder,
                        const TMXFileSource& files, TMXTilesetInfo& tileset, std::string& error) {
    tileset.name = node.attribute("name").value();
    tileset.tileSize =
        Size(node.attribute("tilewidth").as_float(0), node.attribute("tileheight").as_float(0));
    if (const std::string fault = tmxTileSizeFault(tileset.tileSize); !fault.empty()) {
        return fail(error, "tileset \"" + tileset.name + "\": " + fault);
    }
    tileset.spacing = node.attribute("spacing").as_int(0);
    tileset.margin = node.attribute("margin").as_int(0);
    const pugi::xml_node offset = node.child("tileoffset");
    if (!readFiniteAttribute(offset, "x", 0, tileset.tileOffset.x) ||
        !readFiniteAttribute(offset, "y", 0, tileset.tileOffset.y)) {
        return fail(error, "tileset \"" + tileset.name + "\": tile offset is not a number");
    }
    if (!readImage(node, folder, files, tileset, error)) {
        return false;
    }
    for (pugi::xml_node tile : node.children("tile")) {
        // A missing id reads as -1 and is refused like any other outside the range; with 12 tiles,
        // 0 to 11 pass.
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
            // When an id occurs twice, the later non-empty set replaces the earlier one; the two
            // are not merged.
            tileset.tileProperties[static_cast<std::uint32_t>(id)] = std::move(properties);
        }
    }
    return true;
}

} // namespace engine
