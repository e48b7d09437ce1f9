#pragma once

#include "engine/core/Renderer.h"
#include "hosts/desktop/FrameStats.h"
#include "hosts/desktop/HostActivity.h"

namespace desktop {

// The renderer the Director draws through: passes everything on to the real renderer and,
// as each frame ends, draws the host activity's overlay over the finished scene, and the
// frame rate while the Director asks for statistics.
class OverlayRenderer : public engine::Renderer {
public:
    OverlayRenderer(engine::Renderer& target, HostActivity& host) : target_(target), host_(host) {}

    engine::Texture* loadTexture(const std::string& fullPath) override {
        return target_.loadTexture(fullPath);
    }
    engine::Texture* renderText(const std::string& fontPath, float fontSize,
                                const std::string& utf8Text) override {
        return target_.renderText(fontPath, fontSize, utf8Text);
    }
    void setViewMapping(float scale, float offsetX, float offsetY) override {
        target_.setViewMapping(scale, offsetX, offsetY);
    }
    engine::Size outputSize() const override { return target_.outputSize(); }
    void beginFrame(engine::Color4B clear) override { target_.beginFrame(clear); }
    void draw(const engine::DrawQuad& quad) override { target_.draw(quad); }
    void fillRect(const engine::Rect& designRect, engine::Color4B color) override {
        target_.fillRect(designRect, color);
    }
    void endFrame() override;

    // Draws the running scene and the overlay now, as a frame of the Director does: for a
    // picture when no frame step is run (paused, ended, window uncovered).
    void drawNow(engine::Color4B clear = {0, 0, 0, 255});

private:
    engine::Renderer& target_;
    HostActivity& host_;
    FrameStats stats_;
};

} // namespace desktop
