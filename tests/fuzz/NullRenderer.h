/*
 * Implements the renderer interface with empty bodies, so a scene can be visited without a window
 * or a graphics device.
 */
#pragma once

#include "engine/core/Renderer.h"

namespace fuzz {

// Draws nothing: the fuzz targets exercise what decides what is drawn.
class NullRenderer : public engine::Renderer {
public:
    // Both texture calls answer null, so whatever is drawn through this renderer has to cope
    // without a texture.
    engine::Texture* loadTexture(const std::string&) override { return nullptr; }
    engine::Texture* renderText(const std::string&, float, const std::string&) override {
        return nullptr;
    }
    void setViewMapping(float, float, float) override {}
    engine::Size outputSize() const override { return {960, 540}; }
    void beginFrame(engine::Color4B) override {}
    void draw(const engine::DrawQuad&) override {}
    void fillRect(const engine::Rect&, engine::Color4B) override {}
    void endFrame() override {}
};

} // namespace fuzz
