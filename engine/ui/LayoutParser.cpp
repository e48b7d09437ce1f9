/*
 * Builds a node tree from JSON by walking the entries depth first. For each entry the factory
 * makes the node, applyCommon and then applyWidget set its fields, and the children are built and
 * attached after that. The path grows on the way down, as in root.children[2].size, so a fault
 * names its place. A fault is recorded in factory_, and the false or nullptr passes up through the
 * levels above, which ends the whole build. Layout rules are only stored on the widgets here, and
 * placing them is left to the caller.
 */
#include "engine/ui/LayoutParser.h"

#include "engine/ui/JsonFields.h"

#include <cstring>

namespace engine::ui {

using json::member;
using json::readByte;
using json::readColor;
using json::readPair;
using rapidjson::Value;

namespace {

// Deeper trees are refused, so that a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 64;

} // namespace

Node* LayoutParser::build(const Value& root, const std::string& path) {
    // A fresh factory drops the fault of an earlier build, so one parser can be used again.
    factory_ = WidgetFactory();
    return buildNode(root, path, 0);
}

Node* LayoutParser::buildNode(const Value& entry, const std::string& path, int depth) {
    // The root has depth 0, so an entry at depth 64 still passes and one at 65 is refused before
    // its own children are looked at.
    if (depth > kMaxDepth) {
        factory_.fail(path, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (!entry.IsObject()) {
        factory_.fail(path, "needs an object");
        return nullptr;
    }
    const Value* type = member(entry, "type");
    if (!type || !type->IsString()) {
        factory_.fail(path + ".type", "needs one of Node, Panel, Button, ImageView, Text, Sprite");
        return nullptr;
    }
    Node* node = factory_.make(entry, type->GetString(), path);
    if (!node) {
        factory_.fail(path, "cannot be built"); // kept only when the factory said nothing
        return nullptr;
    }
    // On a fault the node is just dropped, with whatever fields were set so far, and the caller
    // gets no partial tree.
    if (!applyCommon(node, entry, path) || !applyWidget(node, entry, path)) {
        return nullptr;
    }
    const Value* children = member(entry, "children");
    if (!children) {
        return node;
    }
    if (!children->IsArray()) {
        factory_.fail(path + ".children", "needs an array");
        return nullptr;
    }
    for (unsigned i = 0; i < children->Size(); ++i) {
        Node* child =
            buildNode((*children)[i], path + ".children[" + std::to_string(i) + "]", depth + 1);
        // The deeper call has recorded the fault already, so none is added here.
        if (!child) {
            return nullptr;
        }
        node->addChild(child); // at the z the child was given
    }
    return node;
}

bool LayoutParser::applyCommon(Node* node, const Value& entry, const std::string& path) {
    float a = 0;
    float b = 0;
    // Each key is optional: a null from member leaves the node as the factory made it. Values are
    // set as they are read, in this fixed order and not in the order of the file.
    if (const Value* v = member(entry, "name")) {
        if (!v->IsString()) {
            return factory_.fail(path + ".name", "needs a string");
        }
        node->setName(v->GetString());
    }
    if (const Value* v = member(entry, "anchor")) {
        if (!readPair(*v, a, b)) {
            return factory_.fail(path + ".anchor", "needs [x, y]");
        }
        node->setAnchorPoint(Vec2(a, b));
    }
    if (const Value* v = member(entry, "size")) {
        if (!readPair(*v, a, b) || a < 0 || b < 0) {
            return factory_.fail(path + ".size", "needs [width, height], not negative");
        }
        node->setContentSize(Size(a, b));
    }
    if (const Value* v = member(entry, "position")) {
        if (!readPair(*v, a, b)) {
            return factory_.fail(path + ".position", "needs [x, y]");
        }
        node->setPosition(a, b);
    }
    if (const Value* v = member(entry, "scale")) {
        if (v->IsNumber()) {
            node->setScale(v->GetFloat());
        } else if (readPair(*v, a, b)) {
            node->setScaleX(a);
            node->setScaleY(b);
        } else {
            return factory_.fail(path + ".scale", "needs a number or [x, y]");
        }
    }
    if (const Value* v = member(entry, "visible")) {
        if (!v->IsBool()) {
            return factory_.fail(path + ".visible", "needs true or false");
        }
        node->setVisible(v->GetBool());
    }
    if (const Value* v = member(entry, "opacity")) {
        unsigned char opacity = 0;
        if (!readByte(*v, opacity)) {
            return factory_.fail(path + ".opacity", "needs an integer 0..255");
        }
        node->setOpacity(opacity);
    }
    if (const Value* v = member(entry, "z")) {
        // IsInt looks at how the number was parsed: 1.0 is a double to RapidJSON and is refused.
        if (!v->IsInt()) {
            return factory_.fail(path + ".z", "needs an integer");
        }
        node->setLocalZOrder(v->GetInt());
    }
    if (const Value* v = member(entry, "tag")) {
        if (!v->IsInt()) {
            return factory_.fail(path + ".tag", "needs an integer");
        }
        node->setTag(v->GetInt());
    }
    if (const Value* v = member(entry, "color")) {
        Color4B c;
        // Four channels are refused here; opacity has its own key.
        if (!readColor(*v, c, false)) {
            return factory_.fail(path + ".color", "needs [r, g, b], each 0..255");
        }
        node->setColor(Color3B{c.r, c.g, c.b});
    }
    return true;
}

bool LayoutParser::applyWidget(Node* node, const Value& entry, const std::string& path) {
    auto* widget = dynamic_cast<Widget*>(node);
    if (!widget) {
        return true; // a sprite: makeNode has refused widget entries already
    }
    if (const Value* v = member(entry, "touchEnabled")) {
        if (!v->IsBool()) {
            return factory_.fail(path + ".touchEnabled", "needs true or false");
        }
        widget->setTouchEnabled(v->GetBool());
    }
    if (const Value* v = member(entry, "enabled")) {
        if (!v->IsBool()) {
            return factory_.fail(path + ".enabled", "needs true or false");
        }
        widget->setEnabled(v->GetBool());
    }
    if (const Value* v = member(entry, "layout")) {
        return applyRules(widget, *v, path + ".layout");
    }
    return true;
}

bool LayoutParser::applyRules(Widget* widget, const Value& rules, const std::string& path) {
    // The closing nullptr marks the end, as no length is passed along.
    static const char* const keys[] = {
        "left",         "right",         "top",          "bottom",        "percentX", "percentY",
        "percentWidth", "percentHeight", "stretchWidth", "stretchHeight", nullptr};
    if (!rules.IsObject()) {
        return factory_.fail(path, "needs an object");
    }
    if (!factory_.checkKeys(rules, keys, path)) {
        return false;
    }
    // Gathered in a local copy, so that a fault further down leaves the widget's present rules as
    // they were.
    LayoutRules r;
    struct NumberRule {
        const char* key;
        bool* on;
        float* value;
    };
    // Each row ties a key to its switch and its value inside r. Presence alone turns a rule on:
    // "left": 0 pins the child to the parent's left edge, while an absent key leaves the switch as
    // it was.
    const NumberRule numbers[] = {
        {"left", &r.pinLeft, &r.left},
        {"right", &r.pinRight, &r.right},
        {"top", &r.pinTop, &r.top},
        {"bottom", &r.pinBottom, &r.bottom},
        {"percentX", &r.percentX, &r.percentPosition.x},
        {"percentY", &r.percentY, &r.percentPosition.y},
        {"percentWidth", &r.percentWidth, &r.percentSize.width},
        {"percentHeight", &r.percentHeight, &r.percentSize.height},
    };
    for (const NumberRule& rule : numbers) {
        if (const Value* v = member(rules, rule.key)) {
            if (!v->IsNumber()) {
                return factory_.fail(path + "." + rule.key, "needs a number");
            }
            *rule.on = true;
            *rule.value = v->GetFloat();
        }
    }
    for (const char* key : {"stretchWidth", "stretchHeight"}) {
        if (const Value* v = member(rules, key)) {
            if (!v->IsBool()) {
                return factory_.fail(path + "." + key, "needs true or false");
            }
            (std::strcmp(key, "stretchWidth") == 0 ? r.stretchWidth : r.stretchHeight) =
                v->GetBool();
        }
    }
    // Checked after all keys are read, so their order in the file does not matter. placeSize uses
    // a stretch only when both edges of the axis are pinned, and without them the setting would do
    // nothing.
    if (r.stretchWidth && !(r.pinLeft && r.pinRight)) {
        return factory_.fail(path + ".stretchWidth", "needs both \"left\" and \"right\"");
    }
    if (r.stretchHeight && !(r.pinTop && r.pinBottom)) {
        return factory_.fail(path + ".stretchHeight", "needs both \"top\" and \"bottom\"");
    }
    widget->setLayoutRules(r);
    return true;
}

} // namespace engine::ui
