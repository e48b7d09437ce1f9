#pragma once

#include <string>

namespace engine {
class Node;
}

namespace engine::ui {

// Builds a widget tree from a layout file of our JSON format (docs/layout-format.md).
// The sprite sheets the file lists are registered in the SpriteFrameCache first.
class LayoutReader {
public:
    // The root of the tree, autoreleased; nullptr after a log line naming the file and the
    // offending entry (as a path like children[3].images.normal) when the file is bad.
    [[nodiscard]] static Node* createNodeWithFile(const std::string& file);
    // The same from text in memory; source names the text in error lines.
    [[nodiscard]] static Node* createNodeWithText(const std::string& text,
                                                  const std::string& source);
};

} // namespace engine::ui
