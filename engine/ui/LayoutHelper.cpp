/*
 * Turns stored layout rules into sizes and positions, working out x and y with the same code
 * through Axis. Size comes before position on both paths, because a pinned position depends on the
 * extent. applyRules puts children at their rules' place, while followResize shifts them by the
 * distance that place moved. Both go down into a child only when its size changed, each with its
 * own way of placing.
 */
#include "engine/ui/LayoutHelper.h"

#include "engine/ui/Widget.h"

#include <vector>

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
    // Stretch fills what the two margins leave, with the scale divided out: parent 400, margins 20
    // and 30 and scale 2 leave 350, so the size is 175. Margins wider than the parent give 0, and
    // a scale of 0 keeps the old size.
    if (axis.stretch && axis.pinLow && axis.pinHigh) {
        const float room = axis.parent - axis.low - axis.high;
        return axis.scale != 0 ? std::max(0.0f, room) / axis.scale : size;
    }
    if (axis.percentSize) {
        // The value is a fraction taken before scale: 0.25 of 400 gives 100, which covers 200 at
        // scale 2.
        return axis.parent * axis.percentSizeValue;
    }
    return size;
}

float placePosition(const Axis& axis, float size, float position) {
    const float extent = size * axis.scale;
    // The low pin wins when both are set.
    if (axis.pinLow) {
        return axis.low + axis.anchor * extent;
    }
    if (axis.pinHigh) {
        // With parent 400, margin 30, anchor 0.5 and extent 100 this gives 320, so the high edge
        // lies at 370.
        return axis.parent - axis.high - (1 - axis.anchor) * extent;
    }
    if (axis.percentPos) {
        return axis.parent * axis.percentPosValue;
    }
    return position;
}

Axis axisX(const Widget* widget, float parent) {
    const LayoutRules& r = widget->layoutRules();
    return {parent,         widget->scaleX(),    widget->anchorPoint().x,
            r.pinLeft,      r.pinRight,          r.left,
            r.right,        r.percentX,          r.percentPosition.x,
            r.percentWidth, r.percentSize.width, r.stretchWidth};
}

Axis axisY(const Widget* widget, float parent) {
    const LayoutRules& r = widget->layoutRules();
    return {parent,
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
}

Size ruleSize(const Widget* widget, const Size& parent) {
    const Size size = widget->contentSize();
    return Size(placeSize(axisX(widget, parent.width), size.width),
                placeSize(axisY(widget, parent.height), size.height));
}

// Where the rules put the anchor of a widget of `size`; an axis without a position rule
// keeps the widget's position.
Vec2 rulePosition(const Widget* widget, const Size& parent, const Size& size) {
    return Vec2(placePosition(axisX(widget, parent.width), size.width, widget->position().x),
                placePosition(axisY(widget, parent.height), size.height, widget->position().y));
}

// Sets the widget's size for the parent; true when it changed.
bool resizeTo(Widget* widget, const Size& size) {
    if (size == widget->contentSize()) {
        return false;
    }
    // For a Button or an ImageView this also sets customSize_, so images loaded later are
    // stretched to the ruled size.
    widget->setContentSize(size);
    return true;
}

void place(Widget* widget, const Size& parentSize) {
    if (resizeTo(widget, ruleSize(widget, parentSize))) {
        LayoutHelper::applyRules(widget);
    }
    widget->setPosition(rulePosition(widget, parentSize, widget->contentSize()));
}

void follow(Widget* widget, const Size& oldParent, const Size& newParent) {
    const Size oldSize = widget->contentSize();
    // Taken before the resize. With a right margin of 10 and anchor 1, a parent going from 300 to
    // 400 moves the place from 290 to 390, so a widget standing at 295 ends at 395. An axis
    // without a position rule yields the widget's own position both times and does not move.
    const Vec2 oldPlace = rulePosition(widget, oldParent, oldSize);
    if (resizeTo(widget, ruleSize(widget, newParent))) {
        LayoutHelper::followResize(widget, oldSize);
    }
    const Vec2 newPlace = rulePosition(widget, newParent, widget->contentSize());
    widget->setPosition(widget->position() + (newPlace - oldPlace));
}

// The widgets with rules among parent's direct children.
std::vector<Widget*> ruledChildren(Node* parent) {
    std::vector<Widget*> out;
    for (Node* child : parent->children()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget && !widget->layoutRules().empty()) {
            out.push_back(widget);
        }
    }
    return out;
}

} // namespace

void LayoutHelper::applyRules(Node* parent) {
    if (!parent) {
        return;
    }
    for (Widget* widget : ruledChildren(parent)) {
        place(widget, parent->contentSize());
    }
}

void LayoutHelper::followResize(Node* parent, const Size& oldSize) {
    if (!parent) {
        return;
    }
    for (Widget* widget : ruledChildren(parent)) {
        follow(widget, oldSize, parent->contentSize());
    }
}

} // namespace engine::ui
