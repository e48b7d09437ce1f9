/*
 * Records where corner-pinned widgets sit in their layout, then shrinks them toward their corners
 * when the panel gets too small. The constructor stores each piece's scale, offset and reach from
 * its corner; fit() derives one common factor from the reaches and applies it to the stored
 * values. Working from those values keeps repeated resizes from compounding. The panel and its
 * children are held by plain pointers, so they must outlive this object.
 */
#include "game/level/HudFit.h"

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <limits>

namespace {

// Exactly one edge of each axis: a corner.
bool pinnedToCorner(const engine::ui::LayoutRules& rules) {
    return rules.pinLeft != rules.pinRight && rules.pinTop != rules.pinBottom && !rules.percentX &&
           !rules.percentY;
}

} // namespace

HudFit::HudFit(engine::Node* panel) : panel_(panel) {
    const engine::Size room = panel->contentSize();
    for (engine::Node* child : panel->children()) {
        const auto* widget = dynamic_cast<const engine::ui::Widget*>(child);
        if (!widget || !pinnedToCorner(widget->layoutRules())) {
            continue;
        }
        const bool right = widget->layoutRules().pinRight;
        const bool top = widget->layoutRules().pinTop;
        const engine::Rect box = child->boundingBox();
        const engine::Vec2 corner(right ? room.width : 0, top ? room.height : 0);
        // Reaches are distances inward from the pinned edge. In a room 1280 wide, a right-pinned
        // box from 1180 to 1260 gets nearEdge 20 and farEdge 100.
        pieces_.push_back({child, engine::Vec2(child->scaleX(), child->scaleY()),
                           child->position() - corner,
                           right ? Reach{true, room.width - box.maxX(), room.width - box.minX()}
                                 : Reach{false, box.minX(), box.maxX()},
                           top ? Reach{true, room.height - box.maxY(), room.height - box.minY()}
                               : Reach{false, box.minY(), box.maxY()}});
    }
}

float HudFit::partingScale(const Reach& a, const Reach& b, float length) {
    if (a.high == b.high) {
        // Shrinking toward the same edge keeps them as they are: apart or not.
        const bool apart = a.farEdge <= b.nearEdge || b.farEdge <= a.nearEdge;
        // No limit if they are already apart; 0 leaves the decision to the other axis.
        return apart ? std::numeric_limits<float>::max() : 0.0f;
    }
    // Both reaches and the gap shrink together: reaches of 900 and 600 in 1280 give 1280 / 1508,
    // about 0.85.
    return length / (a.farEdge + b.farEdge + kApart);
}

float HudFit::scaleFor(const engine::Size& room) const {
    float scale = 1;
    for (auto a = pieces_.begin(); a != pieces_.end(); ++a) {
        scale = std::min({scale, room.width / a->x.farEdge, room.height / a->y.farEdge});
        for (auto b = a + 1; b != pieces_.end(); ++b) {
            // A plate and the text on it share a corner and shrink together.
            if (a->x.high != b->x.high || a->y.high != b->y.high) {
                // Being apart on one axis is enough, hence the larger factor of the two; the
                // tightest pair then sets the scale.
                scale = std::min(scale, std::max(partingScale(a->x, b->x, room.width),
                                                 partingScale(a->y, b->y, room.height)));
            }
        }
    }
    return scale;
}

void HudFit::fit() {
    if (!panel_) {
        return;
    }
    const engine::Size room = panel_->contentSize();
    if (room.width <= 0 || room.height <= 0) {
        return; // no view to fit (a Director without one); nothing shows
    }
    // The old scale_ is checked too, so that pieces shrunk earlier are restored once there is room
    // again.
    const float scale = scaleFor(room);
    // With room the rules' own places stand, to the last bit.
    if (scale == 1 && scale_ == 1) {
        return;
    }
    scale_ = scale;
    for (const Piece& piece : pieces_) {
        piece.node->setScaleX(piece.layoutScale.x * scale);
        piece.node->setScaleY(piece.layoutScale.y * scale);
        const engine::Vec2 corner(piece.x.high ? room.width : 0, piece.y.high ? room.height : 0);
        piece.node->setPosition(corner + piece.offset * scale);
    }
}
