// Loading each level map: the engine's whole load (file reads, XML, tileset, base64 and
// zlib decoding, checks, layer nodes) beside a bare pugixml parse of the same map XML, and
// beside that parse plus the unavoidable inflating of the layer data. The counters
// "vs_xml" and "vs_xml_inflate" are the load time over those two.
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXTiledMap.h"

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

// Seconds per call, measured outside the benchmark's own timing.
double secondsPer(void (*work)(const std::string&), const std::string& xml) {
    constexpr int kRounds = 1000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        work(xml);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           kRounds;
}

void BM_PugixmlParse(benchmark::State& state) {
    useGameAssets();
    const std::string xml = *FileUtils::instance().getStringFromFile(mapFile(state));
    for (auto _ : state) {
        parseXml(xml);
    }
}

void BM_PugixmlParseAndInflate(benchmark::State& state) {
    useGameAssets();
    const std::string xml = *FileUtils::instance().getStringFromFile(mapFile(state));
    for (auto _ : state) {
        parseXmlAndInflate(xml);
    }
}

void BM_TMXTiledMapLoad(benchmark::State& state) {
    useGameAssets();
    const std::string file = mapFile(state);
    const std::string xml = *FileUtils::instance().getStringFromFile(file);
    const double bare = secondsPer(parseXml, xml);
    const double inflated = secondsPer(parseXmlAndInflate, xml);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        TMXTiledMap* map = TMXTiledMap::create(file);
        if (!map) {
            state.SkipWithError(("cannot load " + file).c_str());
            break;
        }
        benchmark::DoNotOptimize(map->mapSize());
        AutoreleasePool::instance().drain();
    }
    const double perLoad =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["vs_xml"] = perLoad / bare;
    state.counters["vs_xml_inflate"] = perLoad / inflated;
}

} // namespace

BENCHMARK(BM_PugixmlParse)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PugixmlParseAndInflate)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TMXTiledMapLoad)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
