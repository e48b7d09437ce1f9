// The map a level is played on: the parser with its .tsx and every layer encoding, then the
// node the game builds from it, its tile queries and a draw.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/NullRenderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/tmx/TMXParser.h"
#include "engine/tmx/TMXTiledMap.h"

#include <algorithm>
#include <vector>

namespace fuzz {

namespace {

// 1024 x 1664, the shape of the game's tileset image.
const std::string kPngHead("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x04\0\0\0\x06\x80\x08\x06\0\0\0",
                           29);

// Input: the map, then optionally NUL and the text every .tsx name reads as, then NUL and
// the first bytes of every tileset image.
std::vector<std::string> partsOf(const std::string& input) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() < 2) {
        const std::size_t nul = input.find('\0', start);
        if (nul == std::string::npos) {
            break;
        }
        parts.push_back(input.substr(start, nul - start));
        start = nul + 1;
    }
    parts.push_back(input.substr(start));
    return parts;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What the game asks of a map: every cell's gid and properties, a tile sprite, a removal.
void useMap(engine::TMXTiledMap& map) {
    NullRenderer renderer;
    for (const engine::RefPtr<engine::TMXLayer>& layer : map.layers()) {
        const engine::Size cells = layer->layerSize();
        const int columns = static_cast<int>(cells.width);
        const int rows = static_cast<int>(cells.height);
        for (int c = -1; c <= std::min(columns, 64); ++c) {
            for (int r = -1; r <= std::min(rows, 64); ++r) {
                const std::uint32_t gid = layer->tileGIDAt(c, r);
                FUZZ_CHECK(gid == 0 || (c >= 0 && r >= 0 && c < columns && r < rows));
                const engine::ValueMap& properties = map.getPropertiesForGID(gid);
                if (auto it = properties.find("type"); it != properties.end()) {
                    (void)it->second.asInt();
                }
            }
        }
        if (engine::Sprite* tile = layer->tileAt(0, 0)) {
            tile->setVisible(false);
        }
        layer->removeTileAt(columns - 1, rows - 1);
    }
    map.setTileSize(engine::Size(64, 64));
    map.visit(renderer, engine::Transform());
}

} // namespace

int tmx(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    const std::vector<std::string> parts = partsOf(text(data, size));
    const std::string mapFile = "map/level.tmx";
    engine::TMXFileSource files;
    const auto found = [](std::string bytes) {
        engine::FileRead read;
        read.status = engine::FileRead::Status::Read;
        read.bytes = std::move(bytes);
        return read;
    };
    files.read = [&](const std::string& path, std::size_t) {
        if (path == mapFile) {
            return found(parts[0]);
        }
        if (endsWith(path, ".tsx") && parts.size() > 1) {
            return found(parts[1]);
        }
        return engine::FileRead();
    };
    files.exists = [](const std::string&) { return true; };
    files.readHead = [&](const std::string&, std::size_t maxBytes) {
        return found((parts.size() > 2 ? parts[2] : kPngHead).substr(0, maxBytes));
    };
    engine::TMXLoadResult result = engine::TMXParser(files).parseFile(mapFile);
    FUZZ_CHECK(result.map.has_value() == result.error.empty());
    FUZZ_CHECK(result || result.error.rfind(mapFile, 0) == 0 ||
               result.error.find("(tileset of " + mapFile + ")") != std::string::npos);
    if (result) {
        const engine::TMXMapInfo& info = *result.map;
        for (const engine::TMXLayerInfo& layer : info.layers) {
            FUZZ_CHECK(layer.gids.size() == static_cast<std::size_t>(layer.width) *
                                                static_cast<std::size_t>(layer.height));
        }
        if (engine::TMXTiledMap* map =
                engine::TMXTiledMap::createWithMapInfo(std::move(*result.map))) {
            useMap(*map);
        }
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}

} // namespace fuzz
