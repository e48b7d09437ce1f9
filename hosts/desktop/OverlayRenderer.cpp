#include "hosts/desktop/OverlayRenderer.h"

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"

namespace desktop {

void OverlayRenderer::endFrame() {
    const engine::View* view = engine::Director::instance().view();
    const engine::Size output = target_.outputSize();
    host_.draw(target_, view ? view->visibleRect() : engine::Rect(engine::Vec2(), output));
    target_.endFrame();
}

void OverlayRenderer::drawNow(engine::Color4B clear) {
    engine::Director& director = engine::Director::instance();
    if (const engine::View* view = director.view()) {
        const engine::Vec2 offset = view->viewportOffset();
        setViewMapping(view->scale(), offset.x, offset.y);
    }
    beginFrame(clear);
    if (engine::Scene* scene = director.runningScene()) {
        scene->visit(*this, engine::Transform{});
    }
    endFrame();
}

} // namespace desktop
