/*
 * Draws only the children whose x lies near the visible span. visit() sorts the children, converts
 * the view's edges into the group's coordinates and binary-searches the range between them. That
 * needs ascending x, which inOrder() checks and remembers; without it, the ordinary Node walk
 * takes over.
 */
#include "engine/scene/ColumnGroup.h"

#include "engine/core/Director.h"
#include "engine/core/View.h"

#include <algorithm>

namespace engine {

bool ColumnGroup::inOrder() {
    const std::vector<Node*>& all = children();
    const Node* last = all.empty() ? nullptr : all.back();
    // A removal changes the count too, so it also causes a new scan.
    if (all.size() != checkedCount_ || last != checkedLast_) {
        checkedCount_ = all.size();
        checkedLast_ = last;
        inOrder_ = std::is_sorted(all.begin(), all.end(), [](const Node* a, const Node* b) {
            return a->position().x < b->position().x;
        });
    }
    return inOrder_;
}

void ColumnGroup::visit(Renderer& renderer, const Transform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    sortChildren();
    const View* view = Director::instance().view();
    const Transform world = parentTransform.combine(nodeToParentTransform());
    // A zero scale would make the divisions below fail, and an unordered list would break the
    // searches.
    if (!view || world.scaleX == 0 || !inOrder()) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The visible span in the group's coordinates, widened by the reach.
    const Rect visible = view->visibleRect();
    // With a visible span of 0 to 800, tx -1000 and scale 2, a is 500 and b is 900; a reach of 50
    // gives 450 to 950. A negative scale swaps a and b, hence the min and max.
    const float a = (visible.minX() - world.tx) / world.scaleX;
    const float b = (visible.maxX() - world.tx) / world.scaleX;
    const float left = std::min(a, b) - reach_;
    const float right = std::max(a, b) + reach_;
    const std::vector<Node*>& all = children();
    auto from = std::lower_bound(all.begin(), all.end(), left,
                                 [](const Node* n, float x) { return n->position().x < x; });
    auto to = std::upper_bound(from, all.end(), right,
                               [](float x, const Node* n) { return x < n->position().x; });
    // Drawing does not change the tree, so the range holds.
    for (auto it = from; it != to; ++it) {
        (*it)->visit(renderer, world);
    }
}

} // namespace engine
