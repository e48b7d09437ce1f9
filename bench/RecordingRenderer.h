#pragma once

// A Renderer that passes everything to the engine's software renderer and keeps each drawn
// frame's draw list in output pixels, so a benchmark can draw the same frames by plain SDL.
#include "engine/backend/SdlTexture.h"
#include "engine/backend/SoftwareRenderer.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

inline int roundPixel(float value) {
    return static_cast<int>(std::floor(value + 0.5f));
}

// One thing drawn, in output pixels.
struct Op {
    engine::SdlTexture* texture = nullptr; // nullptr: a fill
    SDL_Rect source{};
    SDL_Rect dest{};
    bool flipX = false;
    bool flipY = false;
    SDL_Color tint{255, 255, 255, 255}; // colour and opacity; the fill's colour
};

// Passes everything to the engine's software renderer and keeps each frame's draw list.
class RecordingRenderer : public engine::Renderer {
public:
    explicit RecordingRenderer(engine::SoftwareRenderer& inner) : inner_(inner) {}

    engine::Texture* loadTexture(const std::string& path) override {
        engine::Texture* texture = inner_.loadTexture(path);
        files_.emplace_back(texture, path);
        return texture;
    }
    engine::Texture* renderText(const std::string& font, float size,
                                const std::string& text) override {
        return inner_.renderText(font, size, text);
    }
    void setViewMapping(float scale, float offsetX, float offsetY) override {
        scale_ = scale;
        offsetX_ = offsetX;
        offsetY_ = offsetY;
        inner_.setViewMapping(scale, offsetX, offsetY);
    }
    engine::Size outputSize() const override { return inner_.outputSize(); }
    void beginFrame(engine::Color4B clear) override {
        if (recording_) {
            frames_.emplace_back();
        }
        inner_.beginFrame(clear);
    }
    void draw(const engine::DrawQuad& quad) override {
        if (recording_) {
            auto* texture = static_cast<engine::SdlTexture*>(quad.texture);
            if (texture) {
                keep_.emplace_back(texture);
                const engine::Rect& s = quad.source;
                const int x0 = roundPixel(s.minX());
                const int y0 = roundPixel(s.minY());
                SDL_Rect source{x0, y0, roundPixel(s.maxX()) - x0, roundPixel(s.maxY()) - y0};
                const SDL_Rect whole{0, 0, texture->width(), texture->height()};
                SDL_IntersectRect(&source, &whole, &source);
                frames_.back().push_back(
                    {texture, source, toPixels(quad.destination), quad.flipX, quad.flipY,
                     SDL_Color{quad.color.r, quad.color.g, quad.color.b, quad.opacity}});
            }
        }
        inner_.draw(quad);
    }
    void fillRect(const engine::Rect& rect, engine::Color4B color) override {
        if (recording_) {
            frames_.back().push_back(
                {nullptr, {}, toPixels(rect), false, false, {color.r, color.g, color.b, color.a}});
        }
        inner_.fillRect(rect, color);
    }
    void endFrame() override { inner_.endFrame(); }

    void setRecording(bool on) { recording_ = on; }
    const std::vector<std::vector<Op>>& frames() const { return frames_; }
    // The image file a texture was loaded from; empty for text.
    std::string fileOf(const engine::Texture* texture) const {
        for (const auto& [known, file] : files_) {
            if (known == texture) {
                return file;
            }
        }
        return "";
    }

private:
    // As the engine's renderer maps design rectangles: y up to y down, edges rounded.
    SDL_Rect toPixels(const engine::Rect& r) const {
        const float left = r.minX() * scale_ + offsetX_;
        const float right = r.maxX() * scale_ + offsetX_;
        const float top =
            static_cast<float>(inner_.outputSize().height) - (r.maxY() * scale_ + offsetY_);
        const float bottom =
            static_cast<float>(inner_.outputSize().height) - (r.minY() * scale_ + offsetY_);
        const int x0 = roundPixel(left);
        const int y0 = roundPixel(top);
        return {x0, y0, roundPixel(right) - x0, roundPixel(bottom) - y0};
    }

    engine::SoftwareRenderer& inner_;
    std::vector<std::vector<Op>> frames_;
    std::vector<engine::RefPtr<engine::Texture>> keep_;
    std::vector<std::pair<const engine::Texture*, std::string>> files_;
    float scale_ = 1;
    float offsetX_ = 0;
    float offsetY_ = 0;
    bool recording_ = false;
};

} // namespace benchsupport
