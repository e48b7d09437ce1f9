/*
 * Turns design-space drawing calls into clip-space quads for the batch, and makes and tracks the
 * textures they use. contextCreated() and setOutputSize() come first, then each frame runs
 * beginFrame(), any draws and fills, and endFrame(), which sends the quads still waiting. The
 * generation counter links renderer and textures: it rises with each new context, and a texture
 * whose own number differs uploads itself again when its name is asked for. The set of textures
 * lets the destructor cut off those that live longer.
 */
#include "engine/backend/gles/GlesRenderer.h"

#include "engine/backend/gles/GlesTexture.h"
#include "engine/backend/gles/ImageFile.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Halves go up on both sides of zero (2.5 gives 3, -0.5 gives 0), so edges round alike wherever
// they lie.
float roundPixel(float value) {
    return std::floor(value + 0.5f);
}

RgbaImage whitePixel() {
    RgbaImage image;
    image.width = 1;
    image.height = 1;
    image.pixels = {255, 255, 255, 255};
    return image;
}

} // namespace

GlesRenderer::~GlesRenderer() {
    // Released before the loop, because a texture that is destroyed erases itself from textures_
    // through forgetTexture(), which must not happen while the set is walked.
    if (white_) {
        white_->release();
    }
    // Textures that outlive the renderer (still held by a cache) stop drawing.
    for (GlesTexture* texture : textures_) {
        texture->detach();
    }
    batch_.destroy();
}

void GlesRenderer::contextCreated() {
    // Called again while the old context was kept: everything is still there.
    if (batch_.isAlive()) {
        return;
    }
    // From here each texture's stored generation is out of date, which is what makes name() upload
    // again.
    ++generation_;
    batch_.create();
}

void GlesRenderer::setOutputSize(int width, int height) {
    outputW_ = width;
    outputH_ = height;
}

Texture* GlesRenderer::loadTexture(const std::string& fullPath) {
    std::optional<RgbaImage> image = decodeImageFile(fullPath);
    if (!image) {
        return nullptr;
    }
    // The path is captured by value because the texture keeps this function and may call it long
    // after this call returns.
    return keep(
        create<GlesTexture>(this, *image, [fullPath] { return decodeImageFile(fullPath); }));
}

Texture* GlesRenderer::renderText(const std::string& fontPath, float fontSize,
                                  const std::string& utf8Text) {
    const int pixels = static_cast<int>(roundPixel(fontSize));
    std::optional<RgbaImage> image = text_.render(fontPath, pixels, utf8Text);
    if (!image) {
        return nullptr;
    }
    // Captures this, which stays valid: the texture calls its source only while it has an owner,
    // and the destructor detaches it.
    return keep(create<GlesTexture>(this, *image, [this, fontPath, pixels, utf8Text] {
        return text_.render(fontPath, pixels, utf8Text);
    }));
}

GlesTexture* GlesRenderer::keep(GlesTexture* texture) {
    if (texture) {
        textures_.insert(texture);
    }
    return texture;
}

void GlesRenderer::forgetTexture(GlesTexture* texture) {
    textures_.erase(texture);
}

// Made on first use and kept until the renderer goes. It enters textures_ like the others, so it
// also follows context changes.
GlesTexture* GlesRenderer::white() {
    if (!white_) {
        white_ = new GlesTexture(this, whitePixel(), [] { return std::optional(whitePixel()); });
        textures_.insert(white_);
    }
    return white_;
}

void GlesRenderer::setViewMapping(float scale, float offsetX, float offsetY) {
    scale_ = scale;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
}

Size GlesRenderer::outputSize() const {
    return Size(static_cast<float>(outputW_), static_cast<float>(outputH_));
}

void GlesRenderer::beginFrame(Color4B clear) {
    if (generation_ == 0) {
        return;
    }
    glViewport(0, 0, outputW_, outputH_);
    // A scissor left enabled would limit the clear to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    batch_.begin();
}

bool GlesRenderer::toClip(const Rect& design, float& x0, float& y0, float& x1, float& y1) const {
    // GL's pixels count up from the lower left, as design coordinates do.
    const float left = roundPixel(design.minX() * scale_ + offsetX_);
    const float right = roundPixel(design.maxX() * scale_ + offsetX_);
    const float bottom = roundPixel(design.minY() * scale_ + offsetY_);
    const float top = roundPixel(design.maxY() * scale_ + offsetY_);
    // Rejects rectangles that round to nothing or lie wholly outside the output. Partly visible
    // ones pass with their full edges, and GL clips them, so the texture is not squeezed into the
    // visible part.
    if (right <= std::max(left, 0.0f) || top <= std::max(bottom, 0.0f) ||
        left >= static_cast<float>(outputW_) || bottom >= static_cast<float>(outputH_)) {
        return false;
    }
    // Maps 0..width to -1..1: in an output 800 wide, pixel 200 becomes 200 / 800 * 2 - 1 = -0.5.
    x0 = left / static_cast<float>(outputW_) * 2 - 1;
    x1 = right / static_cast<float>(outputW_) * 2 - 1;
    y0 = bottom / static_cast<float>(outputH_) * 2 - 1;
    y1 = top / static_cast<float>(outputH_) * 2 - 1;
    return true;
}

void GlesRenderer::draw(const DrawQuad& quad) {
    auto* texture = static_cast<GlesTexture*>(quad.texture);
    if (!texture || generation_ == 0) {
        return;
    }
    if (texture->owner() != this) {
        if (!reportedForeignTexture_) {
            log("Renderer: a texture of another renderer was drawn; skipped");
            reportedForeignTexture_ = true;
        }
        return;
    }
    // Whole texels of the source inside the texture, as the other renderers take them.
    const float tw = static_cast<float>(texture->width());
    const float th = static_cast<float>(texture->height());
    const float sx0 = std::max(roundPixel(quad.source.minX()), 0.0f);
    const float sy0 = std::max(roundPixel(quad.source.minY()), 0.0f);
    const float sx1 = std::min(roundPixel(quad.source.maxX()), tw);
    const float sy1 = std::min(roundPixel(quad.source.maxY()), th);
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    if (sx1 <= sx0 || sy1 <= sy0 || !toClip(quad.destination, x0, y0, x1, y1)) {
        return;
    }
    // May upload the texture now. A result of 0 is dropped by the batch.
    const GLuint name = texture->name();
    float left = sx0 / tw;
    float right = sx1 / tw;
    float top = sy0 / th; // texture rows run top down
    float bottom = sy1 / th;
    // The bounds are the centres of the outermost texels, so linear filtering has no weight left
    // for neighbours. For texels 16 to 32 of a 64-wide sheet they are 16.5 / 64 and 31.5 / 64.
    const float minU = left + 0.5f / tw;
    const float maxU = right - 0.5f / tw;
    const float minV = top + 0.5f / th;
    const float maxV = bottom - 0.5f / th;
    // Flipping swaps only the corner coordinates, after the bounds are taken, since clamping needs
    // the minimum below the maximum.
    if (quad.flipX) {
        std::swap(left, right);
    }
    if (quad.flipY) {
        std::swap(top, bottom);
    }
    const float alpha = quad.opacity / 255.0f;
    // Colour is multiplied by opacity to match the premultiplied texels; full red at opacity 51
    // gives r = 0.2 and alpha = 0.2.
    const float r = quad.color.r / 255.0f * alpha;
    const float g = quad.color.g / 255.0f * alpha;
    const float b = quad.color.b / 255.0f * alpha;
    batch_.add(name, {{{x0, y0, left, bottom, minU, minV, maxU, maxV, r, g, b, alpha},
                       {x1, y0, right, bottom, minU, minV, maxU, maxV, r, g, b, alpha},
                       {x1, y1, right, top, minU, minV, maxU, maxV, r, g, b, alpha},
                       {x0, y1, left, top, minU, minV, maxU, maxV, r, g, b, alpha}}});
}

void GlesRenderer::fillRect(const Rect& designRect, Color4B color) {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    if (generation_ == 0 || !toClip(designRect, x0, y0, x1, y1)) {
        return;
    }
    const float a = color.a / 255.0f;
    const float r = color.r / 255.0f * a;
    const float g = color.g / 255.0f * a;
    const float b = color.b / 255.0f * a;
    // The centre of the single white texel, used for coordinates and bounds alike, so the product
    // in the shader is the plain colour.
    const float c = 0.5f;
    batch_.add(white()->name(), {{{x0, y0, c, c, c, c, c, c, r, g, b, a},
                                  {x1, y0, c, c, c, c, c, c, r, g, b, a},
                                  {x1, y1, c, c, c, c, c, c, r, g, b, a},
                                  {x0, y1, c, c, c, c, c, c, r, g, b, a}}});
}

void GlesRenderer::endFrame() {
    // Quads left waiting would be discarded by the next begin().
    batch_.flush();
}

} // namespace engine
