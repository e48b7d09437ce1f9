/*
 * Paints a widget's box with an optional colour and keeps an optional image stretched over it. The
 * image is a child sprite handled by the ImageSlot, so draw only fills the colour, and each size
 * change has to be passed on to the slot.
 */
#include "engine/ui/Panel.h"

#include "engine/scene/Sprite.h"

#include <cmath>

namespace engine::ui {

void Panel::setBackgroundColor(const Color4B& color) {
    if (!hasColor_ || !(color == backgroundColor_)) {
        hasColor_ = true;
        backgroundColor_ = color;
        markChanged();
    }
}

void Panel::clearBackgroundColor() {
    if (hasColor_) {
        hasColor_ = false;
        markChanged();
    }
}

bool Panel::setBackgroundImage(const std::string& name, TextureSource source) {
    SpriteFrame* frame = ImageSlot::findFrame(name, source);
    if (!frame) {
        return false;
    }
    image_.show(this, frame);
    image_.fit(contentSize());
    backgroundImage_ = name;
    return true;
}

void Panel::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    image_.fit(size);
}

void Panel::draw(Renderer& renderer, const Transform& transform) {
    if (!hasColor_) {
        return;
    }
    // Two opposite corners are transformed and then sorted, so a mirrored panel still gives a
    // rectangle of positive size.
    const Vec2 a = transform.apply(Vec2());
    const Vec2 b = transform.apply(Vec2(contentSize().width, contentSize().height));
    Color4B color = backgroundColor_;
    // Both opacities run to 255: 128 under a displayed 128 gives 16384 / 255, cut to 64.
    color.a = static_cast<unsigned char>(color.a * displayedOpacity() / 255);
    renderer.fillRect(
        Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)),
        color);
}

} // namespace engine::ui
