#pragma once

#include "engine/core/Renderer.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class FakeTexture : public engine::Texture {
public:
    FakeTexture(int width, int height) : Texture(width, height) {}
};

// Draws nothing and records what it is asked for. Images get their size from `imageSizes`
// by file name (others fail to load); text is 10 pixels per character wide and as high as
// the font size.
class FakeRenderer : public engine::Renderer {
public:
    engine::Texture* loadTexture(const std::string& fullPath) override {
        loads.push_back(fullPath);
        auto it = imageSizes.find(std::filesystem::path(fullPath).filename().string());
        if (it == imageSizes.end()) {
            return nullptr;
        }
        return engine::create<FakeTexture>(it->second.first, it->second.second);
    }
    engine::Texture* renderText(const std::string& fontPath, float fontSize,
                                const std::string& text) override {
        texts.push_back(text);
        fonts.push_back(fontPath);
        return engine::create<FakeTexture>(static_cast<int>(10 * text.size()),
                                           static_cast<int>(fontSize));
    }
    void setViewMapping(float, float, float) override {}
    engine::Size outputSize() const override { return {960, 540}; }
    void beginFrame(engine::Color4B) override {}
    void draw(const engine::DrawQuad& quad) override { quads.push_back(quad); }
    void fillRect(const engine::Rect& rect, engine::Color4B color) override {
        fills.push_back({rect, color});
    }
    void endFrame() override {}

    std::map<std::string, std::pair<int, int>> imageSizes;
    std::vector<std::string> loads;
    std::vector<std::string> texts;
    std::vector<std::string> fonts;
    std::vector<engine::DrawQuad> quads;
    std::vector<std::pair<engine::Rect, engine::Color4B>> fills;
};

} // namespace testsupport
