/*
 * Closes a frame by laying the host overlay, then any statistics, over the scene before the real
 * renderer ends it; a picture drawn outside the frame step goes through the same endFrame.
 */
#include "hosts/desktop/OverlayRenderer.h"

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"

namespace desktop {

void OverlayRenderer::endFrame() {
    const engine::Director& director = engine::Director::instance();
    const engine::View* view = director.view();
    // Without a view, the whole output from the origin counts as visible.
    const engine::Rect visible =
        view ? view->visibleRect() : engine::Rect(engine::Vec2(), target_.outputSize());
    host_.draw(target_, visible);
    if (director.isDisplayStats()) {
        stats_.frameDrawn(target_, visible);
    }
    target_.endFrame();
}

void OverlayRenderer::drawNow(engine::Color4B clear) {
    engine::Director& director = engine::Director::instance();
    if (const engine::View* view = director.view()) {
        const engine::Vec2 offset = view->viewportOffset();
        setViewMapping(view->scale(), offset.x, offset.y);
    }
    beginFrame(clear);
    // With no running scene, the frame is the clear colour and the overlay.
    if (engine::Scene* scene = director.runningScene()) {
        scene->visit(*this, engine::Transform{});
    }
    endFrame();
}

} // namespace desktop
