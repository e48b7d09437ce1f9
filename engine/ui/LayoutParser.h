#pragma once

#include "engine/ui/WidgetFactory.h"

#include <rapidjson/document.h>

#include <string>

namespace engine::ui {

// Turns the "root" entry of a parsed layout into a node tree. Used by LayoutReader; the
// first fault ends the build and is kept as "path: message".
class LayoutParser {
public:
    // The tree (autoreleased), or nullptr with error() set.
    Node* build(const rapidjson::Value& root, const std::string& path);
    const std::string& error() const { return factory_.error(); }

private:
    Node* buildNode(const rapidjson::Value& entry, const std::string& path, int depth);
    bool applyCommon(Node* node, const rapidjson::Value& entry, const std::string& path);
    bool applyWidget(Node* node, const rapidjson::Value& entry, const std::string& path);
    bool applyRules(Widget* widget, const rapidjson::Value& rules, const std::string& path);

    WidgetFactory factory_; // also keeps the first fault
};

} // namespace engine::ui
