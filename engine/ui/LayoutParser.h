#pragma once

#include "engine/ui/Widget.h"

#include <rapidjson/document.h>

#include <string>

namespace engine::ui {

// Turns the "root" entry of a parsed layout into a node tree. Used by LayoutReader; the
// first fault ends the build and is kept as "path: message".
class LayoutParser {
public:
    // The tree (autoreleased), or nullptr with error() set.
    Node* build(const rapidjson::Value& root, const std::string& path);
    const std::string& error() const { return error_; }

private:
    Node* buildNode(const rapidjson::Value& entry, const std::string& path, int depth);
    Node* makeNode(const rapidjson::Value& entry, const std::string& type, const std::string& path);
    Node* makeButton(const rapidjson::Value& entry, const std::string& path);
    Node* makeImageView(const rapidjson::Value& entry, const std::string& path);
    Node* makePanel(const rapidjson::Value& entry, const std::string& path);
    Node* makeSprite(const rapidjson::Value& entry, const std::string& path);
    Node* makeText(const rapidjson::Value& entry, const std::string& path);
    bool applyCommon(Node* node, const rapidjson::Value& entry, const std::string& path);
    bool applyWidget(Node* node, const rapidjson::Value& entry, const std::string& path);
    bool applyRules(Widget* widget, const rapidjson::Value& rules, const std::string& path);
    // Reads "images": one name per key (the first required when required is set) and
    // "source" ("frame" or "file", default file); each image must exist.
    bool readImages(const rapidjson::Value& entry, const char* const* keys, bool required,
                    const std::string& path, std::string* names, TextureSource& source);
    bool checkKeys(const rapidjson::Value& object, const char* const* allowed,
                   const std::string& path);

    bool fail(const std::string& path, const std::string& message);

    std::string error_;
};

} // namespace engine::ui
