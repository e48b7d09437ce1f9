#pragma once

#include "engine/backend/gles/GlesQuadBatch.h"
#include "engine/backend/gles/TextRasterizer.h"
#include "engine/core/Renderer.h"

#include <cstdint>
#include <unordered_set>

namespace engine {

class GlesTexture;

// The engine's Renderer on OpenGL ES 2: images decoded from their files, text drawn with
// the TrueType font, quads tinted and blended with premultiplied alpha. Destination edges
// are rounded to whole pixels, so tiles that share an edge meet without a seam. All calls
// come on the thread whose GL context is current. The GL context may be lost (an Android
// app in the background); contextCreated() starts over in the new one and every texture
// uploads itself again when next drawn. Textures handed out are autoreleased.
class GlesRenderer : public Renderer {
public:
    GlesRenderer() = default;
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // A GL context is current that may be new; nothing is drawn before the first call.
    void contextCreated();
    // The surface's size in pixels.
    void setOutputSize(int width, int height);
    // Counts the GL contexts used so far (0: none yet); textures compare it with theirs.
    std::uint64_t generation() const { return generation_; }

    Texture* loadTexture(const std::string& fullPath) override;
    // Empty text gives a one-pixel-wide transparent texture of the font's line height.
    Texture* renderText(const std::string& fontPath, float fontSize,
                        const std::string& utf8Text) override;

    void setViewMapping(float scale, float offsetX, float offsetY) override;
    Size outputSize() const override;

    void beginFrame(Color4B clear) override;
    void draw(const DrawQuad& quad) override;
    void fillRect(const Rect& designRect, Color4B color) override;
    void endFrame() override;

    // Quads handed to GL so far.
    std::size_t quadsDrawn() const { return batch_.quadsDrawn(); }

    // Called by a texture of this renderer as it is destroyed.
    void forgetTexture(GlesTexture* texture);

private:
    // Corners of a design rectangle in clip space, edges rounded to output pixels; false when
    // nothing of it shows.
    bool toClip(const Rect& design, float& x0, float& y0, float& x1, float& y1) const;
    GlesTexture* white();
    // Counts a texture this renderer made among its own, detached when the renderer goes.
    GlesTexture* keep(GlesTexture* texture);

    GlesQuadBatch batch_;
    TextRasterizer text_;
    std::unordered_set<GlesTexture*> textures_;
    GlesTexture* white_ = nullptr;
    std::uint64_t generation_ = 0;
    float scale_ = 1;
    float offsetX_ = 0;
    float offsetY_ = 0;
    int outputW_ = 0;
    int outputH_ = 0;
    bool reportedForeignTexture_ = false;
};

} // namespace engine
