#pragma once

#include "engine/ui/Widget.h"

#include <rapidjson/document.h>

#include <string>

namespace engine::ui {

// Makes the node of one layout entry by its type, with its images and text, and checks that
// the entry holds only what that type takes. The first fault is kept as "path: message".
class WidgetFactory {
public:
    // The new node (autoreleased), or nullptr with error() set.
    Node* make(const rapidjson::Value& entry, const std::string& type, const std::string& path);
    const std::string& error() const { return error_; }
    // Records a fault (the first one wins) and returns false.
    bool fail(const std::string& path, const std::string& message);
    // False (with the fault recorded) when the object has a key outside allowed.
    bool checkKeys(const rapidjson::Value& object, const char* const* allowed,
                   const std::string& path);

private:
    Node* makeButton(const rapidjson::Value& entry, const std::string& path);
    Node* makeImageView(const rapidjson::Value& entry, const std::string& path);
    Node* makePanel(const rapidjson::Value& entry, const std::string& path);
    Node* makeSprite(const rapidjson::Value& entry, const std::string& path);
    Node* makeText(const rapidjson::Value& entry, const std::string& path);
    // Reads "images": one name per key (the first required when required is set) and
    // "source" ("frame" or "file", default file); each image must exist.
    bool readImages(const rapidjson::Value& entry, const char* const* keys, bool required,
                    const std::string& path, std::string* names, TextureSource& source);

    std::string error_;
};

} // namespace engine::ui
