#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace scenetest {

class FakeTexture : public engine::Texture {
public:
    FakeTexture(int width, int height, std::string source)
        : Texture(width, height), source_(std::move(source)) {}
    const std::string& source() const { return source_; }

private:
    std::string source_;
};

// Records what it is asked to draw. Image sizes come from a table by file name; text is
// 10 pixels wide per character and as high as the font size.
class RecordingRenderer : public engine::Renderer {
public:
    engine::Texture* loadTexture(const std::string& fullPath) override {
        loads.push_back(fullPath);
        const std::string name = std::filesystem::path(fullPath).filename().string();
        auto it = imageSizes.find(name);
        if (it == imageSizes.end()) {
            return nullptr;
        }
        auto* texture = new FakeTexture(it->second.first, it->second.second, fullPath);
        texture->autorelease();
        return texture;
    }
    engine::Texture* renderText(const std::string& fontPath, float fontSize,
                                const std::string& text) override {
        texts.push_back(text);
        fonts.push_back(fontPath);
        auto* texture =
            new FakeTexture(static_cast<int>(10 * text.size()), static_cast<int>(fontSize), text);
        texture->autorelease();
        return texture;
    }
    void setViewMapping(float, float, float) override {}
    engine::Size outputSize() const override { return {960, 540}; }
    void beginFrame(engine::Color4B) override {}
    void draw(const engine::DrawQuad& quad) override { quads.push_back(quad); }
    void fillRect(const engine::Rect&, engine::Color4B) override {}
    void endFrame() override {}

    std::map<std::string, std::pair<int, int>> imageSizes{
        {"star.png", {50, 46}},   {"star_grey.png", {50, 46}}, {"hero.png", {256, 128}},
        {"icon40.png", {40, 30}}, {"icon60.png", {60, 30}},    {"icon80.png", {80, 50}}};
    std::vector<std::string> loads;
    std::vector<std::string> texts;
    std::vector<std::string> fonts;
    std::vector<engine::DrawQuad> quads;
};

// A renderer on the Director, an asset root of files written by the test, and the log
// captured; every cache and the Director are emptied afterwards.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "berry-scene-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        engine::FileUtils::instance().setAssetRoots({root_});
        engine::FileUtils::instance().setSearchPaths({"res"});
        engine::Director::instance().setRenderer(&renderer);
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::SpriteFrameCache::instance().removeAll();
        engine::AnimationCache::instance().removeAll();
        engine::TextureCache::instance().removeAllTextures();
        engine::AutoreleasePool::instance().drain();
        engine::FileUtils::instance().setAssetRoots({});
        engine::FileUtils::instance().setSearchPaths({});
        engine::setLogSink(previousSink_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Writes a file under the asset root ("res/star.png"); images need only exist.
    void write(const std::string& relative, const std::string& contents = "") {
        const std::filesystem::path full = std::filesystem::path(root_) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << contents;
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : logs) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    RecordingRenderer renderer;
    std::vector<std::string> logs;
    std::string root_;

private:
    engine::LogSink previousSink_;
};

} // namespace scenetest
