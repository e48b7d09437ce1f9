/*
 * Checks how a View maps a 960x540 design area onto windows of other shapes, how it follows a
 * changed window, and that context attributes can be stored and read back. The view tests create a
 * view for a frame size, set the design resolution with NoBorder and read the mapping derived from
 * both. The attributes are static state, so that test sets them back at its end.
 */
#include "engine/core/View.h"

#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;
using engine::View;

namespace {

struct PolicyCase {
    const char* name;
    Size frame;
    float scale;
    Size visible;
    Vec2 origin;
    Vec2 offset;
};

} // namespace

TEST(View, NoBorderFillsTheWindowAndCropsTheOverflow) {
    const PolicyCase cases[] = {
        // 16:9 maps exactly.
        {"16:9", Size(1920, 1080), 2, Size(960, 540), Vec2(0, 0), Vec2(0, 0)},
        // 4:3: the height ratio wins, 120 design pixels are cut on each side.
        {"4:3", Size(1024, 768), 768.0f / 540, Size(720, 540), Vec2(120, 0),
         Vec2(-120 * 768.0f / 540, 0)},
        // 21:9: the width ratio wins, the top and bottom are cut.
        {"21:9", Size(2560, 1080), 2560.0f / 960, Size(960, 405), Vec2(0, 67.5f), Vec2(0, -180)},
    };
    // NoBorder takes the larger ratio. For 2560x1080 that is max(2560/960, 1080/540) = 2.667, so
    // 1080/2.667 = 405 design pixels stay visible, (540-405)/2 = 67.5 are cut below, and the
    // offset is -67.5*2.667 = -180.
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        View* view = View::create("test", c.frame);
        view->setDesignResolutionSize(960, 540, ResolutionPolicy::NoBorder);
        EXPECT_FLOAT_EQ(view->scale(), c.scale);
        EXPECT_NEAR(view->visibleSize().width, c.visible.width, 1e-3);
        EXPECT_NEAR(view->visibleSize().height, c.visible.height, 1e-3);
        EXPECT_NEAR(view->visibleOrigin().x, c.origin.x, 1e-3);
        EXPECT_NEAR(view->visibleOrigin().y, c.origin.y, 1e-3);
        EXPECT_NEAR(view->viewportOffset().x, c.offset.x, 1e-3);
        EXPECT_NEAR(view->viewportOffset().y, c.offset.y, 1e-3);

        // The visible area lands exactly on the window: its corners map to the window's.
        const Vec2 topLeft = view->convertWindowToDesign(Vec2(0, 0));
        const Vec2 bottomRight = view->convertWindowToDesign(Vec2(c.frame.width, c.frame.height));
        EXPECT_NEAR(topLeft.x, c.origin.x, 1e-3);
        // Window y grows downwards and design y upwards, so the window's top edge maps to the
        // origin plus the visible height.
        EXPECT_NEAR(topLeft.y, c.origin.y + c.visible.height, 1e-3);
        EXPECT_NEAR(bottomRight.x, c.origin.x + c.visible.width, 1e-3);
        EXPECT_NEAR(bottomRight.y, c.origin.y, 1e-3);
        // Scaling first and adding the offset afterwards must bring the visible left edge to
        // window pixel 0: for 4:3, 120*1.4222 - 170.67 = 0.
        const float px = c.origin.x * view->scale() + view->viewportOffset().x;
        EXPECT_NEAR(px, 0, 1e-3);
    }
    engine::AutoreleasePool::instance().drain();
}

TEST(View, FollowsANewFrameSize) {
    View* view = View::create("test", Size(1920, 1080));
    view->setDesignResolutionSize(960, 540, ResolutionPolicy::NoBorder);
    view->setFrameSize(Size(1024, 768));
    EXPECT_NEAR(view->visibleSize().width, 720, 1e-3);
    view->setFrameSize(Size(0, 0)); // a minimised window keeps a finite mapping
    // A zero frame gives no usable ratio. The scale must then be 1, because a scale of 0 could not
    // be divided by when mapping back to design pixels.
    EXPECT_EQ(view->scale(), 1);
    engine::AutoreleasePool::instance().drain();
}

TEST(View, KeepsTheContextAttributesTheAppAsksFor) {
    View::setGLContextAttrs({5, 6, 5, 0, 16, 0});
    const engine::GLContextAttrs attrs = View::glContextAttrs();
    EXPECT_EQ(attrs.green, 6);
    EXPECT_EQ(attrs.depth, 16);
    EXPECT_EQ(attrs.stencil, 0);
    View::setGLContextAttrs({});
}
