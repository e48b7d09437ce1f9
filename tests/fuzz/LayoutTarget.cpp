// The screen layouts (".csb", our JSON format): the reader and the widget tree it builds.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/NullRenderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutReader.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace fuzz {

namespace {

constexpr std::string_view kTypes[] = {"Node", "Panel", "Button", "ImageView", "Text", "Sprite"};

bool isNode(const rapidjson::Value& node) {
    if (!node.IsObject()) {
        return false;
    }
    const auto type = node.FindMember("type");
    if (type == node.MemberEnd() || !type->value.IsString()) {
        return false;
    }
    const std::string_view name(type->value.GetString(), type->value.GetStringLength());
    for (std::string_view known : kTypes) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// What a layout must at least be for the reader to take it, judged apart from the reader: text
// without NUL bytes, valid UTF-8 and strict JSON, an object of "sheets" and "root" alone, and
// every node an object of a known type whose children, if any, are a list.
bool referenceAccepts(const std::string& input) {
    if (input.find('\0') != std::string::npos || !isUtf8(input)) {
        return false;
    }
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(input.data(), input.size());
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    for (const auto& entry : document.GetObject()) {
        const std::string_view key(entry.name.GetString(), entry.name.GetStringLength());
        if (key != "sheets" && key != "root") {
            return false;
        }
    }
    const auto root = document.FindMember("root");
    if (root == document.MemberEnd()) {
        return false;
    }
    std::vector<const rapidjson::Value*> nodes{&root->value};
    while (!nodes.empty()) {
        const rapidjson::Value& node = *nodes.back();
        nodes.pop_back();
        if (!isNode(node)) {
            return false;
        }
        if (const auto children = node.FindMember("children"); children != node.MemberEnd()) {
            if (!children->value.IsArray()) {
                return false;
            }
            for (const auto& child : children->value.GetArray()) {
                nodes.push_back(&child);
            }
        }
    }
    return true;
}

// The tree as text: each node's name, placement, look and children, floats bit for bit.
void describe(const engine::Node& node, std::string& out) {
    char line[512];
    const engine::Vec2& at = node.position();
    const engine::Vec2& anchor = node.anchorPoint();
    const engine::Size& size = node.contentSize();
    const engine::Color3B& color = node.color();
    std::snprintf(line, sizeof line, "%a %a %a %a %a %a %a %a z%d t%d v%d o%d c%d,%d,%d n%zu ",
                  static_cast<double>(at.x), static_cast<double>(at.y),
                  static_cast<double>(anchor.x), static_cast<double>(anchor.y),
                  static_cast<double>(size.width), static_cast<double>(size.height),
                  static_cast<double>(node.scaleX()), static_cast<double>(node.scaleY()),
                  node.localZOrder(), node.tag(), node.isVisible(), node.opacity(), color.r,
                  color.g, color.b, node.children().size());
    out += node.name() + " " + line + "(";
    for (const engine::Node* child : node.children()) {
        describe(*child, out);
    }
    out += ")";
}

// The tree the reader builds, described; nullopt when it refuses the text.
std::optional<std::string> readTree(const std::string& input) {
    engine::Node* root = engine::ui::LayoutReader::createNodeWithText(input, "fuzz.csb");
    std::optional<std::string> tree;
    if (root) {
        NullRenderer renderer;
        root->visit(renderer, engine::Transform());
        tree.emplace();
        describe(*root, *tree);
    }
    engine::AutoreleasePool::instance().drain();
    return tree;
}

} // namespace

int layout(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    const std::string input = text(data, size);
    const std::optional<std::string> tree = readTree(input);
    if (tree) {
        FUZZ_CHECK(referenceAccepts(input));
        FUZZ_CHECK(readTree(input) == tree);
    }
    return 0;
}

} // namespace fuzz
