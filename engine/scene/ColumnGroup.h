#pragma once

#include "engine/scene/Node.h"

#include <cstddef>

namespace engine {

// A container of children laid out left to right and placed once, such as a map's pickups
// or its water: they stay in the order of their x, so visit() finds those within `reach` of
// the visible span by a binary search and visits only them, however long the row. It
// draws nothing itself.
// Children are added in ascending x at one z-order and never move along x by more than the
// reach. One added out of order makes visit() walk every child: slower, still correct.
class ColumnGroup : public Node {
public:
    // reach: how far from its x a child may draw, in the group's coordinates.
    static ColumnGroup* create(float reach) { return engine::create<ColumnGroup>(reach); }

    void visit(Renderer& renderer, const Transform& parentTransform) override;

protected:
    explicit ColumnGroup(float reach) : reach_(reach) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    // Whether the children are in ascending x; checked again only after an addition (a
    // removal keeps the order, and whatever is added comes last).
    bool inOrder();

    float reach_;
    std::size_t checkedCount_ = 0;
    const Node* checkedLast_ = nullptr;
    bool inOrder_ = true;
};

} // namespace engine
