#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

// Pixels on the GPU or in memory, owned by a Renderer implementation.
class Texture : public Ref {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // True when every texel of `texels` (origin top left, y down) is known to have full
    // alpha; a texture that cannot tell says false.
    virtual bool isOpaqueRegion(const Rect& texels) {
        (void)texels;
        return false;
    }

protected:
    Texture(int width, int height) : width_(width), height_(height) {}

private:
    int width_;
    int height_;
};

// Where a node ends up on screen: design coordinates = local * scale + translate.
// A negative scaleX mirrors horizontally. Nothing in the game rotates.
struct Transform {
    float scaleX = 1;
    float scaleY = 1;
    float tx = 0;
    float ty = 0;

    Vec2 apply(Vec2 p) const { return {p.x * scaleX + tx, p.y * scaleY + ty}; }
    // this after inner: first inner, then this.
    Transform combine(const Transform& inner) const {
        return {scaleX * inner.scaleX, scaleY * inner.scaleY, inner.tx * scaleX + tx,
                inner.ty * scaleY + ty};
    }
};

// One textured rectangle to draw.
struct DrawQuad {
    Texture* texture = nullptr;
    // Texels to sample: origin at the image's top-left, y down, in texture pixels.
    Rect source;
    // Where to draw, in design coordinates (origin lower left, y up).
    Rect destination;
    bool flipX = false;
    bool flipY = false;
    Color3B color; // multiplied into the texels
    unsigned char opacity = 255;
};

// The drawing surface the Director renders the scene into. Implemented by the
// backend (SDL window, off-screen software surface); tests may use a null one.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Decodes an image file; nullptr (after a log line naming the file) when it cannot.
    virtual Texture* loadTexture(const std::string& fullPath) = 0;
    // White text on transparent pixels, tinted when drawn; nullptr when the font is missing.
    virtual Texture* renderText(const std::string& fontPath, float fontSize,
                                const std::string& utf8Text) = 0;

    // Design area -> output pixels: px = x * scale + offsetX, py = outputH - (y * scale + offsetY).
    virtual void setViewMapping(float scale, float offsetX, float offsetY) = 0;
    virtual Size outputSize() const = 0;

    virtual void beginFrame(Color4B clear) = 0;
    virtual void draw(const DrawQuad& quad) = 0;
    virtual void fillRect(const Rect& designRect, Color4B color) = 0;
    virtual void endFrame() = 0;
};

} // namespace engine
