#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

enum class ResolutionPolicy {
    // The design area fills the whole window, scaled by the larger of the two ratios; what
    // overflows on the other axis is cropped, symmetrically. Never letterboxed.
    NoBorder,
};

// Bits per channel and buffer that the app asks of every GL surface.
struct GLContextAttrs {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
};

// The window (or off-screen surface) the game is shown in, and how the design
// area maps onto it. Frame sizes are in output pixels.
class View : public Ref {
public:
    static View* create(const std::string& title, Size frameSize) {
        return engine::create<View>(title, frameSize);
    }

    const std::string& title() const { return title_; }

    void setFrameSize(Size frameSize);
    Size frameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size designResolutionSize() const { return design_; }
    ResolutionPolicy resolutionPolicy() const { return policy_; }

    // Output pixels per design pixel.
    float scale() const { return scale_; }
    // Where the design origin lands in output pixels from the lower-left corner (negative when
    // the design area is cropped on that axis); pass with scale() to Renderer::setViewMapping.
    Vec2 viewportOffset() const;
    // The part of the design area that shows, in design coordinates.
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    Rect visibleRect() const { return Rect(visibleOrigin(), visibleSize()); }

    // A window pixel (origin top left, y down) in design coordinates.
    Vec2 convertWindowToDesign(Vec2 windowPixel) const;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs glContextAttrs();

private:
    View(std::string title, Size frameSize);
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    void updateScale();

    std::string title_;
    Size frameSize_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scale_ = 1;
};

} // namespace engine
