#pragma once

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
};

} // namespace engine::ui
