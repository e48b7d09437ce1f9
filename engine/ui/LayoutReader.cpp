/*
 * Turns layout JSON into a placed node tree. createNodeWithFile reads the text and hands it to
 * createNodeWithText, which checks size, syntax and top-level entries, loads the sprite sheets,
 * has LayoutParser build the nodes and then applies the layout rules. Each stage relies on the one
 * before, and the first failure logs a line and yields nullptr.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/JsonParseFault.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutHelper.h"
#include "engine/ui/LayoutParser.h"

#include <cstring>
#include <optional>

namespace engine::ui {

namespace {

// Layouts are a few kilobytes; anything near this is not one of ours.
constexpr std::size_t kMaxLayoutBytes = 4 * 1024 * 1024;

Node* reject(const std::string& source, const std::string& message) {
    log("LayoutReader: %s: %s", source.c_str(), message.c_str());
    return nullptr;
}

// A layout without the entry is fine. Sheets are added in file order, and those added before a
// faulty entry stay in the cache.
bool loadSheets(const rapidjson::Value& doc, const std::string& source) {
    auto it = doc.FindMember("sheets");
    if (it == doc.MemberEnd()) {
        return true;
    }
    if (!it->value.IsArray()) {
        reject(source, "sheets: needs an array of sheet files");
        return false;
    }
    for (unsigned i = 0; i < it->value.Size(); ++i) {
        const rapidjson::Value& sheet = it->value[i];
        const std::string at = "sheets[" + std::to_string(i) + "]";
        if (!sheet.IsString()) {
            reject(source, at + ": needs a sheet file name");
            return false;
        }
        if (!SpriteFrameCache::instance().addSpriteFramesWithFile(sheet.GetString())) {
            reject(source,
                   at + ": sheet \"" + std::string(sheet.GetString()) + "\" cannot be loaded");
            return false;
        }
    }
    return true;
}

// Places every ruled widget of the tree for the sizes the file gives, parents first.
void placeTree(Node* node) {
    // This settles the sizes of node's children, which the recursion then uses as the parent sizes
    // for the level below.
    LayoutHelper::applyRules(node);
    for (Node* child : node->children()) {
        placeTree(child);
    }
}

} // namespace

Node* LayoutReader::createNodeWithFile(const std::string& file) {
    const FileRead text = FileUtils::instance().getStringFromFile(file, kMaxLayoutBytes);
    if (!text) {
        return reject(file, text.status == FileRead::Status::Missing ? "cannot be read" : text.why);
    }
    return createNodeWithText(text.bytes, file);
}

Node* LayoutReader::createNodeWithText(const std::string& text, const std::string& source) {
    // Text passed in directly has not gone through the limit on file reads, so the size is tested
    // here as well.
    if (text.size() > kMaxLayoutBytes) {
        return reject(source, "larger than " + std::to_string(kMaxLayoutBytes) + " bytes");
    }
    if (const char* fault = jsonTextFault(text)) {
        return reject(source, fault);
    }
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap, so deeply nested text cannot exhaust the
    // call stack; the encoding flag turns malformed UTF-8 into a parse error.
    doc.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(text.c_str(),
                                                                                      text.size());
    if (doc.HasParseError()) {
        return reject(source, jsonParseFault(text, doc));
    }
    // The member lookups below are only valid on an object.
    if (!doc.IsObject()) {
        return reject(source, "needs a JSON object");
    }
    // Refusing unknown keys makes a typo such as "sheet" show up as an error instead of a layout
    // without its images.
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        const std::string key = it->name.GetString();
        if (key != "sheets" && key != "root") {
            return reject(source, key + ": unknown entry");
        }
    }
    auto root = doc.FindMember("root");
    if (root == doc.MemberEnd()) {
        return reject(source, "root: missing");
    }
    // Sheets first: the tree's images may be frames of them.
    if (!loadSheets(doc, source)) {
        return nullptr;
    }
    LayoutParser parser;
    Node* node = parser.build(root->value, "root");
    if (!node) {
        return reject(source, parser.error());
    }
    // Done once the tree is complete, since rules measure against a parent's final size.
    placeTree(node);
    return node;
}

} // namespace engine::ui
