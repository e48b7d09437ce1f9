#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace engine::ui {

// Re-places widgets from their stored LayoutRules after their parent was resized.
class LayoutHelper {
public:
    // Applies the rules of every direct child of parent that is a widget with rules. A child
    // whose size changes has its own children placed again in turn.
    static void applyRules(Node* parent);
    // After parent went from oldSize to its present size: sizes as applyRules gives them,
    // and each child moved by as much as its rules' place moved, so a child that stands off
    // its place (moved by an action) stays off it by as much.
    static void followResize(Node* parent, const Size& oldSize);
};

} // namespace engine::ui
