#include "engine/ui/LayoutHelper.h"

#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// One axis of a placement: the parent's extent, the child's scale and anchor on it, and
// the rules for its low edge (left or bottom) and high edge (right or top).
struct Axis {
    float parent;
    float scale;
    float anchor;
    bool pinLow;
    bool pinHigh;
    float low;
    float high;
    bool percentPos;
    float percentPosValue;
    bool percentSize;
    float percentSizeValue;
    bool stretch;
};

float placeSize(const Axis& axis, float size) {
    if (axis.stretch && axis.pinLow && axis.pinHigh) {
        const float room = axis.parent - axis.low - axis.high;
        return axis.scale != 0 ? std::max(0.0f, room) / axis.scale : size;
    }
    if (axis.percentSize) {
        return axis.parent * axis.percentSizeValue;
    }
    return size;
}

float placePosition(const Axis& axis, float size, float position) {
    const float extent = size * axis.scale;
    if (axis.pinLow) {
        return axis.low + axis.anchor * extent;
    }
    if (axis.pinHigh) {
        return axis.parent - axis.high - (1 - axis.anchor) * extent;
    }
    if (axis.percentPos) {
        return axis.parent * axis.percentPosValue;
    }
    return position;
}

void place(Widget* widget, const Size& parentSize) {
    const LayoutRules& r = widget->layoutRules();
    const Axis x{parentSize.width, widget->scaleX(),    widget->anchorPoint().x,
                 r.pinLeft,        r.pinRight,          r.left,
                 r.right,          r.percentX,          r.percentPosition.x,
                 r.percentWidth,   r.percentSize.width, r.stretchWidth};
    const Axis y{parentSize.height,
                 widget->scaleY(),
                 widget->anchorPoint().y,
                 r.pinBottom,
                 r.pinTop,
                 r.bottom,
                 r.top,
                 r.percentY,
                 r.percentPosition.y,
                 r.percentHeight,
                 r.percentSize.height,
                 r.stretchHeight};
    const Size old = widget->contentSize();
    const Size size(placeSize(x, old.width), placeSize(y, old.height));
    if (size != old) {
        widget->setContentSize(size);
        LayoutHelper::applyRules(widget);
    }
    widget->setPosition(placePosition(x, size.width, widget->position().x),
                        placePosition(y, size.height, widget->position().y));
}

} // namespace

void LayoutHelper::applyRules(Node* parent) {
    if (!parent) {
        return;
    }
    const Size parentSize = parent->contentSize();
    const std::vector<Node*> children = parent->children();
    for (Node* child : children) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget && !widget->layoutRules().empty()) {
            place(widget, parentSize);
        }
    }
}

} // namespace engine::ui
