#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/TextureCache.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace uitest {

class FakeTexture : public engine::Texture {
public:
    FakeTexture(int width, int height) : Texture(width, height) {}
};

// Images get their size from a table by file name; text is 10 pixels per character wide
// and as high as the font size. Records the fills it is asked for.
class FakeRenderer : public engine::Renderer {
public:
    engine::Texture* loadTexture(const std::string& fullPath) override {
        auto it = imageSizes.find(std::filesystem::path(fullPath).filename().string());
        if (it == imageSizes.end()) {
            return nullptr;
        }
        auto* texture = new FakeTexture(it->second.first, it->second.second);
        texture->autorelease();
        return texture;
    }
    engine::Texture* renderText(const std::string&, float fontSize,
                                const std::string& text) override {
        auto* texture =
            new FakeTexture(static_cast<int>(10 * text.size()), static_cast<int>(fontSize));
        texture->autorelease();
        return texture;
    }
    void setViewMapping(float, float, float) override {}
    engine::Size outputSize() const override { return {960, 540}; }
    void beginFrame(engine::Color4B) override {}
    void draw(const engine::DrawQuad& quad) override { quads.push_back(quad); }
    void fillRect(const engine::Rect& rect, engine::Color4B color) override {
        fills.push_back({rect, color});
    }
    void endFrame() override {}

    std::map<std::string, std::pair<int, int>> imageSizes{{"sheet.png", {256, 256}},
                                                          {"box.png", {100, 40}},
                                                          {"box_down.png", {100, 40}},
                                                          {"wide.png", {200, 20}}};
    std::vector<engine::DrawQuad> quads;
    std::vector<std::pair<engine::Rect, engine::Color4B>> fills;
};

// A Director with a 960 x 540 view and a fake renderer, an asset root of files the test
// writes (a sheet "sheets/test.json" with frames "a.png" 40x20 and "b.png" 60x30, a font,
// and image files), the log captured; everything is emptied afterwards.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "berry-ui-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        engine::FileUtils::instance().setAssetRoots({root_});
        engine::FileUtils::instance().setSearchPaths({"res"});
        engine::Director::instance().reset();
        engine::Director::instance().setRenderer(&renderer);
        setFrame(engine::Size(960, 540));
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
        write("res/sheets/sheet.png");
        write("res/sheets/test.json",
              R"({"image":"sheet.png","frames":{"a.png":{"x":0,"y":0,"w":40,"h":20},)"
              R"("b.png":{"x":40,"y":0,"w":60,"h":30}}})");
        write("res/box.png");
        write("res/box_down.png");
        write("res/wide.png");
        write("res/font.ttf");
        write("res/Avengeance Mightiest Avenger.ttf");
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

    // A window of this many pixels showing the 960 x 540 design area with no border.
    void setFrame(engine::Size frame) {
        engine::View* view = engine::View::create("test", frame);
        view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::NoBorder);
        engine::Director::instance().setView(view);
    }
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
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        return scene;
    }
    void touch(engine::TouchKind kind, int id, engine::Vec2 at) {
        engine::Director::instance().queueTouch(kind, id, at);
        engine::Director::instance().mainLoop(1.0f / 60);
    }

    FakeRenderer renderer;
    std::vector<std::string> logs;
    std::string root_;

private:
    engine::LogSink previousSink_;
};

} // namespace uitest
