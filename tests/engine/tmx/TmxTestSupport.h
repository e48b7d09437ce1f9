/*
 * Supplies what a TMX test needs without touching the disk or a screen. mapXml() wraps the text
 * that tilesetXml() and csvLayerXml() produce, MemoryFiles answers the parser's reads from strings
 * held in a map, and RecordingRenderer keeps the texture paths asked for and the quads drawn, so
 * that a test can compare them afterwards.
 */
#pragma once

#include "engine/core/Renderer.h"
#include "engine/tmx/TMXParser.h"
#include "tests/support/LogCapture.h"

#include <map>
#include <string>
#include <vector>

namespace tmxtest {

inline std::string dataDir() {
    return std::string(BERRY_SOURCE_DIR) + "/tests/engine/tmx/data";
}

// Files held in memory, for the parser's file source.
struct MemoryFiles {
    std::map<std::string, std::string> files;

    // Both callbacks capture `this`, so the source must not be used once this MemoryFiles is gone.
    // `files` is looked up at each call, so entries added after source() are seen too.
    engine::TMXFileSource source() const {
        return {[this](const std::string& path, std::size_t maxBytes) {
                    engine::FileRead read;
                    auto it = files.find(path);
                    // The limit itself is allowed: with maxBytes 10, a file of 10 bytes is read
                    // and one of 11 is refused. For a path that is not in the map neither branch
                    // runs, and `read` goes back with its default status.
                    if (it != files.end() && it->second.size() > maxBytes) {
                        read.status = engine::FileRead::Status::Refused;
                        read.why = "too large";
                    } else if (it != files.end()) {
                        read.status = engine::FileRead::Status::Read;
                        read.bytes = it->second;
                    }
                    return read;
                },
                [this](const std::string& path) { return files.count(path) > 0; }};
    }
};

// A map around the given tilesets and layers: `width` x `height` cells of `tile` pixels.
inline std::string mapXml(const std::string& body, int width = 3, int height = 2, int tile = 8) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" +
           std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) +
           "\" infinite=\"0\">\n" + body + "</map>\n";
}

// An embedded tileset of 8 tiles (4 columns) cut from "tiles8.png".
inline std::string tilesetXml(int firstGid = 1, int tile = 8, const std::string& tiles = "") {
    // The image is 4 x 2 tiles, so `tile` 8 gives 32 x 16 pixels. With firstGid 1 the tiles take
    // gids 1 to 8, and a second set in the same map can start at 9.
    const std::string t = std::to_string(tile);
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"set" +
           std::to_string(firstGid) + "\" tilewidth=\"" + t + "\" tileheight=\"" + t +
           "\" tilecount=\"8\" columns=\"4\">\n<image source=\"tiles8.png\" width=\"" +
           std::to_string(4 * tile) + "\" height=\"" + std::to_string(2 * tile) + "\"/>\n" + tiles +
           "</tileset>\n";
}

inline std::string csvLayerXml(const std::string& name, const std::string& csv) {
    return "<layer name=\"" + name + "\">\n<data encoding=\"csv\">\n" + csv +
           "\n</data>\n</layer>\n";
}

using testsupport::LogCapture;

class FakeTexture : public engine::Texture {
public:
    FakeTexture(int width, int height, std::string path)
        : Texture(width, height), path(std::move(path)) {}
    std::string path;
};

// Keeps every quad; textures are stand-ins that remember their file.
class RecordingRenderer : public engine::Renderer {
public:
    engine::Texture* loadTexture(const std::string& fullPath) override {
        loaded.push_back(fullPath);
        // The size is 512 x 512 whatever the path, so tests must not expect the image's real size
        // here.
        return engine::create<FakeTexture>(512, 512, fullPath);
    }
    engine::Texture* renderText(const std::string&, float, const std::string&) override {
        return nullptr;
    }
    void setViewMapping(float, float, float) override {}
    engine::Size outputSize() const override { return {960, 540}; }
    void beginFrame(engine::Color4B) override {}
    void draw(const engine::DrawQuad& quad) override { quads.push_back(quad); }
    void fillRect(const engine::Rect&, engine::Color4B) override {}
    void endFrame() override {}

    std::vector<std::string> loaded;
    std::vector<engine::DrawQuad> quads;
};

} // namespace tmxtest
