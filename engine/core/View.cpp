/*
 * Scales a design area to cover the window and converts window pixels back to design coordinates.
 * Each change of frame or design size recomputes scale_, and the offset, visible area and
 * conversion are derived from it on every call.
 */
#include "engine/core/View.h"

#include <algorithm>

namespace engine {

namespace {

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

} // namespace

View::View(std::string title, Size frameSize)
    : title_(std::move(title)), frameSize_(frameSize), design_(frameSize) {
    updateScale();
}

void View::setFrameSize(Size frameSize) {
    frameSize_ = frameSize;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = Size(width, height);
    policy_ = policy;
    updateScale();
}

void View::updateScale() {
    if (design_.width <= 0 || design_.height <= 0 || frameSize_.width <= 0 ||
        frameSize_.height <= 0) {
        scale_ = 1; // nothing sensible to fit; keep the mapping finite
        return;
    }
    // NoBorder: fill the window along both axes, cropping the overflow.
    scale_ = std::max(frameSize_.width / design_.width, frameSize_.height / design_.height);
}

Vec2 View::viewportOffset() const {
    return Vec2((frameSize_.width - design_.width * scale_) / 2,
                (frameSize_.height - design_.height * scale_) / 2);
}

Size View::visibleSize() const {
    return Size(std::min(design_.width, frameSize_.width / scale_),
                std::min(design_.height, frameSize_.height / scale_));
}

Vec2 View::visibleOrigin() const {
    const Size visible = visibleSize();
    return Vec2((design_.width - visible.width) / 2, (design_.height - visible.height) / 2);
}

Vec2 View::convertWindowToDesign(Vec2 windowPixel) const {
    const Vec2 offset = viewportOffset();
    // Window y runs down and design y runs up, so y is flipped before the offset is removed.
    return Vec2((windowPixel.x - offset.x) / scale_,
                (frameSize_.height - windowPixel.y - offset.y) / scale_);
}

void View::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

GLContextAttrs View::glContextAttrs() {
    return contextAttrs();
}

} // namespace engine
