// Loading each level map as a level start does, the tileset image's decode included, held
// against a bare parse and a floor measured in the same iterations (see BM_TMXTiledMapLoad).
#include "engine/backend/SdlTexture.h"
#include "engine/backend/SoftwareRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/tmx/TMXLayer.h"
#include "engine/tmx/TMXParser.h"
#include "engine/tmx/TMXTiledMap.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;

namespace {

const std::string kAssets = std::string(BERRY_SOURCE_DIR) + "/assets";

std::string mapFile(const benchmark::State& state) {
    return "map/level" + std::to_string(state.range(0)) + ".tmx";
}

void useGameAssets() {
    FileUtils::instance().setAssetRoots({kAssets});
    FileUtils::instance().setSearchPaths({"res"});
}

void parseXml(const std::string& xml) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(xml.data(), xml.size()));
}

// The XML parse plus base64 and zlib decoding of every layer, with no checks at all.
void parseXmlAndInflate(const std::string& xml) {
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), xml.size());
    const pugi::xml_node map = doc.child("map");
    const auto cells =
        static_cast<uLongf>(map.attribute("width").as_uint() * map.attribute("height").as_uint());
    std::vector<unsigned char> packed;
    std::vector<unsigned char> gids(cells * 4);
    for (pugi::xml_node layer : map.children("layer")) {
        packed.clear();
        unsigned bits = 0;
        int held = 0;
        for (const char* p = layer.child_value("data"); *p; ++p) {
            const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            const char* at = *p == '=' ? nullptr : std::strchr(digits, *p);
            if (!at) {
                continue;
            }
            bits = bits << 6 | static_cast<unsigned>(at - digits);
            if ((held += 6) >= 8) {
                held -= 8;
                packed.push_back(static_cast<unsigned char>(bits >> held));
            }
        }
        uLongf size = static_cast<uLongf>(gids.size());
        uncompress(gids.data(), &size, packed.data(), static_cast<uLong>(packed.size()));
        benchmark::DoNotOptimize(gids.data());
    }
}

// The first tile sprite of each layer, as the level's set-up makes its object sprites, and
// its texture decoded, as the level's first frame does.
void firstTileSprites(TMXTiledMap& map) {
    for (const RefPtr<TMXLayer>& layer : map.layers()) {
        const Size size = layer->layerSize();
        for (int i = 0; i < static_cast<int>(size.width * size.height); ++i) {
            const int col = i % static_cast<int>(size.width);
            const int row = i / static_cast<int>(size.width);
            if (layer->tileGIDAt(col, row) != 0) {
                // Images decode when first drawn: as the level's first frame does.
                if (Sprite* tile = layer->tileAt(col, row)) {
                    benchmark::DoNotOptimize(
                        static_cast<SdlTexture*>(tile->texture())->sdlTexture());
                }
                break;
            }
        }
    }
}

template <typename Work> double timed(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The map's tileset images, as a load finds them.
std::vector<std::string> tilesetImages(const std::string& file) {
    TMXTiledMap* map = TMXTiledMap::create(file);
    std::vector<std::string> images;
    if (map) {
        for (const TMXTilesetInfo& tileset : map->mapInfo().tilesets) {
            images.push_back(FileUtils::instance().fullPathForFilename(tileset.imagePath));
        }
    }
    AutoreleasePool::instance().drain();
    return images;
}

// A level's map load as the level screen does it (XML, tileset, layer data, checks, layer
// nodes and the tileset image decoded into a texture), against, in the same iteration, the
// bare pugixml parse and the floor of the parse, the inflating and a plain decode of the
// tileset images. Counters: the time of each per load, and the load over each.
void BM_TMXTiledMapLoad(benchmark::State& state) {
    useGameAssets();
    const std::string file = mapFile(state);
    const std::string xml = FileUtils::instance().getStringFromFile(file, kMaxTMXMapBytes).bytes;
    auto renderer = SoftwareRenderer::create(960, 540);
    Director::instance().setRenderer(renderer.get());
    std::vector<std::string> images = tilesetImages(file);
    TextureCache::instance().removeAllTextures();
    double load = 0;
    double bare = 0;
    double floor = 0;
    for (auto _ : state) {
        load += timed([&] {
            TMXTiledMap* map = TMXTiledMap::create(file);
            if (!map) {
                state.SkipWithError(("cannot load " + file).c_str());
                return;
            }
            firstTileSprites(*map);
            AutoreleasePool::instance().drain();
        });
        // A level start decodes the tileset afresh: the cache holds it only while in use.
        TextureCache::instance().removeAllTextures();
        bare += timed([&] { parseXml(xml); });
        floor += timed([&] {
            parseXmlAndInflate(xml);
            for (const std::string& image : images) {
                SDL_Surface* decoded = IMG_Load(image.c_str());
                benchmark::DoNotOptimize(decoded);
                SDL_FreeSurface(decoded);
            }
        });
    }
    Director::instance().setRenderer(nullptr);
    const double n =
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["load_us"] = load / n * 1e6;
    state.counters["xml_us"] = bare / n * 1e6;
    state.counters["floor_us"] = floor / n * 1e6;
    state.counters["vs_xml"] = load / bare;
    state.counters["vs_floor"] = load / floor;
}

} // namespace

BENCHMARK(BM_TMXTiledMapLoad)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
