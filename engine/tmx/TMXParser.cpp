/*
 * Turns the XML of an orthogonal tile map into a checked TMXMapInfo, or into one error message.
 * parseFile fetches the text through the TMXFileSource and hands it to parseString, which runs a
 * fresh MapReader over it. The reader checks the map's header, then walks the element tree,
 * collecting tilesets and flattening grouped layers, and last sorts the tilesets and checks the
 * cells against them. The first failure ends the walk: its message is kept in error_ and false
 * travels up through each caller.
 */
#include "engine/tmx/TMXParser.h"

#include "engine/base/Log.h"
#include "engine/base/ParseFault.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXPath.h"
#include "engine/tmx/TMXProperties.h"
#include "engine/tmx/TMXTileData.h"
#include "engine/tmx/TMXTilesetReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// The cells of every layer together: 164 times the largest level (355 x 12 cells, three
// layers), small enough that a damaged size cannot exhaust memory.
constexpr long kMaxCells = 1L << 21;
// Groups are read recursively; a damaged file must not exhaust the stack.
constexpr int kMaxGroupDepth = 64;

// Reads one map; every failure leaves a message in error_ and returns false.
class MapReader {
public:
    // Keeps a reference to the file source, so the source must outlive the reader; parseString
    // meets this by passing its parser's own member to a local reader.
    MapReader(const TMXFileSource& files, std::string name, std::string baseFolder)
        : files_(files), name_(std::move(name)), base_(std::move(baseFolder)) {}

    bool read(const std::string& xml, TMXMapInfo& info);
    const std::string& error() const { return error_; }

private:
    // Returns false so that a caller can record the message and leave in one statement. `where` is
    // the map's name or, for trouble inside an external tileset, that file's path.
    bool fail(const std::string& where, const std::string& what) {
        error_ = where + ": " + what;
        return false;
    }
    bool load(pugi::xml_document& doc, const std::string& text, const std::string& where);
    bool readChildren(const pugi::xml_node& parent, const TMXLayerInfo& group, int depth,
                      TMXMapInfo& info);
    bool readTilesetRef(const pugi::xml_node& node, TMXMapInfo& info);
    // The element reader gives only the reason; the place is put in front of it here, as embedded
    // and external tilesets differ in it.
    bool readTileset(const pugi::xml_node& node, const std::string& folder,
                     const std::string& where, TMXTilesetInfo& tileset) {
        std::string why;
        return readTilesetElement(node, folder, files_, tileset, why) || fail(where, why);
    }
    // Visibility, opacity and offset of a layer or group, on top of its group's `into`.
    bool readPlacement(const pugi::xml_node& node, const char* kind, TMXLayerInfo& into);
    bool readLayer(const pugi::xml_node& node, const TMXLayerInfo& group, TMXMapInfo& info);
    bool readLayerData(const pugi::xml_node& data, TMXLayerInfo& layer);
    bool checkGids(const TMXMapInfo& info);

    const TMXFileSource& files_;
    std::string name_;
    std::string base_;
    std::string error_;
    // Running total over the layers read so far. It is not reset, so a reader serves one map.
    long cellsSoFar_ = 0;
};

// The caller owns `doc`, because the nodes it takes from the document are handles that are valid
// only while the document lives.
bool MapReader::load(pugi::xml_document& doc, const std::string& text, const std::string& where) {
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        return fail(where, parseFault("XML", text, static_cast<std::size_t>(parsed.offset),
                                      parsed.description()));
    }
    return true;
}

// Fills `info` as it goes, so after a failure it may be half filled and must be dropped.
bool MapReader::read(const std::string& xml, TMXMapInfo& info) {
    pugi::xml_document doc;
    if (!load(doc, xml, name_)) {
        return false;
    }
    const pugi::xml_node map = doc.child("map");
    if (!map) {
        return fail(name_, "no <map> element");
    }
    // A map without the attribute counts as orthogonal.
    const std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal") {
        return fail(name_,
                    "orientation \"" + orientation + "\" is not supported (orthogonal only)");
    }
    if (map.attribute("infinite").as_int(0) != 0) {
        return fail(name_, "infinite maps are not supported");
    }
    info.source = name_;
    info.width = map.attribute("width").as_int(0);
    info.height = map.attribute("height").as_int(0);
    info.tileSize =
        Size(map.attribute("tilewidth").as_float(0), map.attribute("tileheight").as_float(0));
    // Missing or unreadable sizes come back as 0 and are refused here. This bounds the map's own
    // size; layers state theirs separately and are counted in readLayer.
    if (info.width <= 0 || info.height <= 0 ||
        static_cast<long>(info.width) * info.height > kMaxCells) {
        return fail(name_, "map size " + std::to_string(info.width) + " x " +
                               std::to_string(info.height) + " is not usable (at most " +
                               std::to_string(kMaxCells) + " cells)");
    }
    if (const std::string fault = tmxTileSizeFault(info.tileSize); !fault.empty()) {
        return fail(name_, "map " + fault);
    }
    std::string why;
    if (!readProperties(map.child("properties"), info.properties, why)) {
        return fail(name_, "map " + why);
    }
    if (!readChildren(map, TMXLayerInfo(), 0, info)) {
        return false;
    }
    // The file may list tilesets in any order, while TMXMapInfo promises ascending firstGid. Equal
    // values keep their file order.
    std::stable_sort(
        info.tilesets.begin(), info.tilesets.end(),
        [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });
    // Runs last, since a tileset may stand after the layers that use it and the gid lookup is
    // entitled to the sorted order.
    return checkGids(info);
}

// Layers inside groups are flattened in drawing order; a group's visibility, opacity and
// offset carry over to its layers.
bool MapReader::readChildren(const pugi::xml_node& parent, const TMXLayerInfo& group, int depth,
                             TMXMapInfo& info) {
    // The map's own children are at depth 0 and each group adds one, so 64 nested groups are read
    // and the contents of a 65th are refused.
    if (depth > kMaxGroupDepth) {
        return fail(name_,
                    "groups are nested more than " + std::to_string(kMaxGroupDepth) + " deep");
    }
    for (pugi::xml_node child : parent.children()) {
        const std::string kind = child.name();
        // Stays true for elements of other kinds, which are thereby skipped.
        bool ok = true;
        if (kind == "tileset") {
            ok = readTilesetRef(child, info);
        } else if (kind == "layer") {
            ok = readLayer(child, group, info);
        } else if (kind == "group") {
            // A copy, so that this group's placement reaches its own contents but not the siblings
            // that follow it.
            TMXLayerInfo inner = group;
            ok =
                readPlacement(child, "group", inner) && readChildren(child, inner, depth + 1, info);
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool MapReader::readTilesetRef(const pugi::xml_node& node, TMXMapInfo& info) {
    TMXTilesetInfo tileset;
    // Read as 64 bits so that the range is tested before the value is narrowed. A missing
    // attribute gives 0, which is refused because gid 0 marks an empty cell.
    const long long firstGid = node.attribute("firstgid").as_llong(0);
    if (firstGid < 1 || firstGid >= static_cast<long long>(kTMXRotatedHexagonal120)) {
        return fail(name_, "a tileset has no valid firstgid");
    }
    tileset.firstGid = static_cast<std::uint32_t>(firstGid);
    const std::string source = node.attribute("source").value();
    if (source.empty()) {
        if (!readTileset(node, base_, name_, tileset)) {
            return false;
        }
    } else {
        // The tileset file is found relative to the map's folder, but names inside it are resolved
        // against the tileset's own folder. With a map in maps, the source ../tiles/a.tsx becomes
        // tiles/a.tsx, and its images are looked up from tiles.
        const std::string path = tmxJoinPath(base_, source);
        const std::string where = path + " (tileset of " + name_ + ")";
        const FileRead text = files_.read(path, kMaxTMXTilesetBytes);
        if (!text) {
            // An empty reason is reported as a file that was not found; otherwise the source's
            // reason for refusing it is passed on.
            return fail(name_, "tileset file \"" + path + "\" " +
                                   (text.why.empty() ? "not found" : "is refused: " + text.why));
        }
        pugi::xml_document doc;
        if (!load(doc, text.bytes, where)) {
            return false;
        }
        const pugi::xml_node root = doc.child("tileset");
        if (!root) {
            return fail(where, "no <tileset> element");
        }
        if (!readTileset(root, tmxFolderOf(path), where, tileset)) {
            return false;
        }
    }
    info.tilesets.push_back(std::move(tileset));
    return true;
}

bool MapReader::readPlacement(const pugi::xml_node& node, const char* kind, TMXLayerInfo& into) {
    float opacity = 1;
    Vec2 offset;
    const bool numbers = readFiniteAttribute(node, "opacity", 1, opacity) &&
                         readFiniteAttribute(node, "offsetx", 0, offset.x) &&
                         readFiniteAttribute(node, "offsety", 0, offset.y);
    // Combines with what the groups around it left in `into`: one hidden group hides everything
    // inside, opacities multiply (0.5 in a group of 0.5 gives 0.25) and offsets add up. Two finite
    // offsets of 3e38 would add up to infinity, hence the test of the results below.
    into.visible = into.visible && node.attribute("visible").as_int(1) != 0;
    into.opacity *= opacity;
    into.offset += offset;
    // The sums with the groups around it must stay numbers too.
    if (!numbers || !std::isfinite(into.opacity) || !std::isfinite(into.offset.x) ||
        !std::isfinite(into.offset.y)) {
        return fail(name_, std::string(kind) + " \"" + node.attribute("name").value() +
                               "\" has an opacity or offset that is not a finite number");
    }
    return true;
}

bool MapReader::readLayer(const pugi::xml_node& node, const TMXLayerInfo& group, TMXMapInfo& info) {
    // Starts from the group's placement, which readPlacement then extends with the layer's own. A
    // layer without a size takes the map's.
    TMXLayerInfo layer = group;
    layer.name = node.attribute("name").value();
    layer.width = node.attribute("width").as_int(info.width);
    layer.height = node.attribute("height").as_int(info.height);
    if (!readPlacement(node, "layer", layer)) {
        return false;
    }
    if (layer.width <= 0 || layer.height <= 0) {
        return fail(name_, "layer \"" + layer.name + "\" has no usable size");
    }
    const long cells = static_cast<long>(layer.width) * layer.height;
    // Checked before the cell data is decoded. The limit is 2097152, so two layers of 1024 x 1024
    // (1048576 cells each) just fit and one more cell is refused.
    if (cells > kMaxCells - cellsSoFar_) {
        return fail(name_, "layer \"" + layer.name + "\" brings the cells of all layers above " +
                               std::to_string(kMaxCells));
    }
    cellsSoFar_ += cells;
    std::string why;
    if (!readProperties(node.child("properties"), layer.properties, why)) {
        return fail(name_, "layer \"" + layer.name + "\" " + why);
    }
    if (!readLayerData(node.child("data"), layer)) {
        return false;
    }
    info.layers.push_back(std::move(layer));
    return true;
}

bool MapReader::readLayerData(const pugi::xml_node& data, TMXLayerInfo& layer) {
    const std::string where = "layer \"" + layer.name + "\"";
    if (!data) {
        return fail(name_, where + " has no data");
    }
    if (data.child("chunk")) {
        return fail(name_, where + " is stored in chunks (infinite maps are not supported)");
    }
    // Both factors were found positive in readLayer. The data must yield exactly this many gids,
    // as a cell is found by its position in the list.
    const auto count =
        static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    const std::string encoding = data.attribute("encoding").value();
    if (encoding.empty()) {
        // The old XML form: one <tile gid="..."/> per cell.
        for (pugi::xml_node tile : data.children("tile")) {
            // A tile without a gid still takes its place, as the empty cell 0, so the cells after
            // it do not shift.
            layer.gids.push_back(tile.attribute("gid").as_uint(0));
        }
        if (layer.gids.size() != count) {
            return fail(name_, where + " holds " + std::to_string(layer.gids.size()) +
                                   " tiles, expected " + std::to_string(count));
        }
        return true;
    }
    std::string why;
    if (!decodeTileData(data.text().get(), encoding, data.attribute("compression").value(), count,
                        layer.gids, why)) {
        return fail(name_, where + ": " + why);
    }
    return true;
}

bool MapReader::checkGids(const TMXMapInfo& info) {
    for (const TMXLayerInfo& layer : info.layers) {
        for (std::size_t i = 0; i < layer.gids.size(); ++i) {
            // Flip bits are masked off for the lookup only; the stored gid keeps them. In a layer
            // 355 wide, index 400 is reported as cell (45, 1).
            const std::uint32_t gid = layer.gids[i] & ~kTMXFlagsMask;
            if (gid != 0 && !info.tilesetForGid(gid)) {
                const auto width = static_cast<std::size_t>(layer.width);
                return fail(name_, "layer \"" + layer.name + "\" cell (" +
                                       std::to_string(i % width) + ", " +
                                       std::to_string(i / width) + "): tile id " +
                                       std::to_string(gid) + " is in no tileset");
            }
        }
    }
    return true;
}

} // namespace

TMXFileSource TMXFileSource::fileUtils() {
    return {[](const std::string& path, std::size_t maxBytes) {
                return FileUtils::instance().getStringFromFile(path, maxBytes);
            },
            [](const std::string& path) { return FileUtils::instance().isFileExist(path); },
            [](const std::string& path, std::size_t maxBytes) {
                return FileUtils::instance().getFileHead(path, maxBytes);
            }};
}

FileRead TMXFileSource::head(const std::string& path, std::size_t maxBytes) const {
    if (readHead) {
        return readHead(path, maxBytes);
    }
    // `read` refuses a file longer than its limit instead of cutting it, so the whole file is read
    // and then trimmed. Asked for 32 bytes of a 1000-byte file, this returns the first 32; a
    // shorter file comes back whole.
    FileRead bytes = read(path, SIZE_MAX);
    if (bytes && bytes.bytes.size() > maxBytes) {
        bytes.bytes.resize(maxBytes);
    }
    return bytes;
}

TMXParser::TMXParser(TMXFileSource files) : files_(std::move(files)) {}

TMXLoadResult TMXParser::parseFile(const std::string& file) const {
    const FileRead text = files_.read(file, kMaxTMXMapBytes);
    if (!text) {
        // parseString is not reached on this path, so the failure is logged here; later ones are
        // logged there, each once.
        TMXLoadResult result;
        result.error = file + ": " + (text.why.empty() ? "map file not found" : text.why);
        log("TMX: %s", result.error.c_str());
        return result;
    }
    return parseString(text.bytes, tmxFolderOf(file), file);
}

TMXLoadResult TMXParser::parseString(const std::string& xml, const std::string& baseFolder,
                                     const std::string& name) const {
    TMXLoadResult result;
    MapReader reader(files_, name, baseFolder);
    TMXMapInfo info;
    if (reader.read(xml, info)) {
        // The map is handed over only after a complete read, so a result holds either a fully
        // checked map or an error.
        result.map = std::move(info);
    } else {
        result.error = reader.error();
        log("TMX: %s", result.error.c_str());
    }
    return result;
}

} // namespace engine
