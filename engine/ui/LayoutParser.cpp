#include "engine/ui/LayoutParser.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

#include <cstring>

namespace engine::ui {

namespace {

using rapidjson::Value;

// Deeper trees are refused, so that a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 64;

bool isNumber(const Value& v) {
    return v.IsNumber();
}

bool readPair(const Value& v, float& a, float& b) {
    if (!v.IsArray() || v.Size() != 2 || !isNumber(v[0]) || !isNumber(v[1])) {
        return false;
    }
    a = v[0].GetFloat();
    b = v[1].GetFloat();
    return true;
}

bool readByte(const Value& v, unsigned char& out) {
    if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) {
        return false;
    }
    out = static_cast<unsigned char>(v.GetInt());
    return true;
}

// [r, g, b] or, when alpha is wanted, [r, g, b] or [r, g, b, a].
bool readColor(const Value& v, Color4B& out, bool alpha) {
    const unsigned size = v.IsArray() ? v.Size() : 0;
    if (size != 3 && !(alpha && size == 4)) {
        return false;
    }
    unsigned char c[4] = {0, 0, 0, 255};
    for (unsigned i = 0; i < size; ++i) {
        if (!readByte(v[i], c[i])) {
            return false;
        }
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

const Value* member(const Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool isOneOf(const char* key, const char* const* allowed) {
    for (; *allowed; ++allowed) {
        if (std::strcmp(key, *allowed) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool LayoutParser::fail(const std::string& path, const std::string& message) {
    if (error_.empty()) {
        error_ = path + ": " + message;
    }
    return false;
}

bool LayoutParser::checkKeys(const Value& object, const char* const* allowed,
                             const std::string& path) {
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        if (!isOneOf(it->name.GetString(), allowed)) {
            return fail(path + "." + it->name.GetString(), "unknown entry");
        }
    }
    return true;
}

Node* LayoutParser::build(const Value& root, const std::string& path) {
    error_.clear();
    return buildNode(root, path, 0);
}

Node* LayoutParser::buildNode(const Value& entry, const std::string& path, int depth) {
    if (depth > kMaxDepth) {
        fail(path, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (!entry.IsObject()) {
        fail(path, "needs an object");
        return nullptr;
    }
    const Value* type = member(entry, "type");
    if (!type || !type->IsString()) {
        fail(path + ".type", "needs one of Node, Panel, Button, ImageView, Text, Sprite");
        return nullptr;
    }
    Node* node = makeNode(entry, type->GetString(), path);
    if (!node || !applyCommon(node, entry, path) || !applyWidget(node, entry, path)) {
        return nullptr;
    }
    const Value* children = member(entry, "children");
    if (!children) {
        return node;
    }
    if (!children->IsArray()) {
        fail(path + ".children", "needs an array");
        return nullptr;
    }
    for (unsigned i = 0; i < children->Size(); ++i) {
        Node* child =
            buildNode((*children)[i], path + ".children[" + std::to_string(i) + "]", depth + 1);
        if (!child) {
            return nullptr;
        }
        node->addChild(child); // at the z the child was given
    }
    return node;
}

namespace {

// The entries each type takes beyond the ones every node takes.
struct TypeRow {
    const char* type;
    const char* const* extra;
};

const char* const kNodeExtra[] = {"touchEnabled", "enabled", "layout", "size", nullptr};
const char* const kPanelExtra[] = {"touchEnabled",    "enabled", "layout", "size",
                                   "backgroundColor", "images",  nullptr};
const char* const kImageExtra[] = {"touchEnabled", "enabled", "layout", "size", "images", nullptr};
const char* const kTextExtra[] = {"touchEnabled", "enabled", "layout", "text", nullptr};
const char* const kSpriteExtra[] = {"images", nullptr};

const TypeRow kTypes[] = {
    {"Node", kNodeExtra},       {"Panel", kPanelExtra}, {"Button", kImageExtra},
    {"ImageView", kImageExtra}, {"Text", kTextExtra},   {"Sprite", kSpriteExtra},
};

const char* const kBaseKeys[] = {"type",    "name", "position", "anchor", "scale",    "visible",
                                 "opacity", "z",    "tag",      "color",  "children", nullptr};

} // namespace

Node* LayoutParser::makeNode(const Value& entry, const std::string& type, const std::string& path) {
    const TypeRow* row = nullptr;
    for (const TypeRow& candidate : kTypes) {
        if (type == candidate.type) {
            row = &candidate;
        }
    }
    if (!row) {
        fail(path + ".type", "unknown type \"" + type + "\"");
        return nullptr;
    }
    for (auto it = entry.MemberBegin(); it != entry.MemberEnd(); ++it) {
        const char* key = it->name.GetString();
        if (!isOneOf(key, kBaseKeys) && !isOneOf(key, row->extra)) {
            fail(path + "." + key, "not taken by a " + type);
            return nullptr;
        }
    }
    if (type == "Node") {
        Widget* widget = Widget::create();
        widget->setAnchorPoint(Vec2(0, 0));
        return widget;
    }
    if (type == "Panel") {
        return makePanel(entry, path);
    }
    if (type == "Button") {
        return makeButton(entry, path);
    }
    if (type == "ImageView") {
        return makeImageView(entry, path);
    }
    if (type == "Text") {
        return makeText(entry, path);
    }
    return makeSprite(entry, path);
}

bool LayoutParser::readImages(const Value& entry, const char* const* keys, bool required,
                              const std::string& path, std::string* names, TextureSource& source) {
    source = TextureSource::File;
    const Value* images = member(entry, "images");
    const std::string at = path + ".images";
    if (!images) {
        return !required || fail(at, "needs an object with \"" + std::string(keys[0]) + "\"");
    }
    if (!images->IsObject()) {
        return fail(at, "needs an object");
    }
    for (auto it = images->MemberBegin(); it != images->MemberEnd(); ++it) {
        const char* key = it->name.GetString();
        if (std::strcmp(key, "source") != 0 && !isOneOf(key, keys)) {
            return fail(at + "." + key, "unknown entry");
        }
    }
    if (const Value* from = member(*images, "source")) {
        if (!from->IsString() || (std::strcmp(from->GetString(), "frame") != 0 &&
                                  std::strcmp(from->GetString(), "file") != 0)) {
            return fail(at + ".source", "needs \"frame\" or \"file\"");
        }
        source = std::strcmp(from->GetString(), "frame") == 0 ? TextureSource::Frame
                                                              : TextureSource::File;
    }
    for (int i = 0; keys[i]; ++i) {
        const Value* name = member(*images, keys[i]);
        if (!name) {
            if (i == 0 && required) {
                return fail(at + "." + keys[i], "missing");
            }
            continue;
        }
        if (!name->IsString() || name->GetStringLength() == 0) {
            return fail(at + "." + keys[i], "needs an image name");
        }
        if (!ImageSlot::findFrame(name->GetString(), source)) {
            return fail(at + "." + keys[i],
                        std::string("image \"") + name->GetString() + "\" not found" +
                            (source == TextureSource::Frame ? " in the sprite-frame cache" : ""));
        }
        names[i] = name->GetString();
    }
    return true;
}

Node* LayoutParser::makeButton(const Value& entry, const std::string& path) {
    static const char* const keys[] = {"normal", "pressed", "disabled", nullptr};
    std::string names[3];
    TextureSource source;
    if (!readImages(entry, keys, true, path, names, source)) {
        return nullptr;
    }
    Button* button = Button::create();
    button->loadTextures(names[0], names[1], names[2], source);
    return button;
}

Node* LayoutParser::makeImageView(const Value& entry, const std::string& path) {
    static const char* const keys[] = {"image", nullptr};
    std::string name;
    TextureSource source;
    if (!readImages(entry, keys, true, path, &name, source)) {
        return nullptr;
    }
    return ImageView::create(name, source);
}

Node* LayoutParser::makeSprite(const Value& entry, const std::string& path) {
    static const char* const keys[] = {"image", nullptr};
    std::string name;
    TextureSource source;
    if (!readImages(entry, keys, false, path, &name, source)) {
        return nullptr;
    }
    if (name.empty()) {
        return Sprite::create();
    }
    return source == TextureSource::Frame ? Sprite::createWithSpriteFrameName(name)
                                          : Sprite::create(name);
}

Node* LayoutParser::makePanel(const Value& entry, const std::string& path) {
    static const char* const keys[] = {"background", nullptr};
    std::string name;
    TextureSource source;
    if (!readImages(entry, keys, false, path, &name, source)) {
        return nullptr;
    }
    Panel* panel = Panel::create();
    panel->setAnchorPoint(Vec2(0, 0));
    if (!name.empty()) {
        panel->setBackgroundImage(name, source);
    }
    if (const Value* color = member(entry, "backgroundColor")) {
        Color4B c;
        if (!readColor(*color, c, true)) {
            fail(path + ".backgroundColor", "needs [r, g, b] or [r, g, b, a], each 0..255");
            return nullptr;
        }
        panel->setBackgroundColor(c);
    }
    return panel;
}

Node* LayoutParser::makeText(const Value& entry, const std::string& path) {
    static const char* const keys[] = {"string", "font", "size", "color", nullptr};
    const Value* text = member(entry, "text");
    const std::string at = path + ".text";
    if (!text || !text->IsObject()) {
        fail(at, "needs an object with \"string\"");
        return nullptr;
    }
    if (!checkKeys(*text, keys, at)) {
        return nullptr;
    }
    const Value* string = member(*text, "string");
    const Value* font = member(*text, "font");
    const Value* size = member(*text, "size");
    const Value* color = member(*text, "color");
    if (!string || !string->IsString()) {
        fail(at + ".string", "needs a string");
        return nullptr;
    }
    if (font && (!font->IsString() || font->GetStringLength() == 0)) {
        fail(at + ".font", "needs a font file name");
        return nullptr;
    }
    if (size && (!size->IsNumber() || size->GetFloat() <= 0 || size->GetFloat() > 512)) {
        fail(at + ".size", "needs a size between 0 and 512");
        return nullptr;
    }
    Color4B c;
    if (color && !readColor(*color, c, false)) {
        fail(at + ".color", "needs [r, g, b], each 0..255");
        return nullptr;
    }
    const std::string fontFile = font ? font->GetString() : Text::defaultFont();
    if (!FileUtils::instance().isFileExist(fontFile)) {
        fail(font ? at + ".font" : at, "font \"" + fontFile + "\" not found");
        return nullptr;
    }
    Text* widget = Text::create(string->GetString(), fontFile, size ? size->GetFloat() : 24);
    if (widget && color) {
        widget->setTextColor(Color3B{c.r, c.g, c.b});
    }
    return widget;
}

bool LayoutParser::applyCommon(Node* node, const Value& entry, const std::string& path) {
    float a = 0;
    float b = 0;
    if (const Value* v = member(entry, "name")) {
        if (!v->IsString()) {
            return fail(path + ".name", "needs a string");
        }
        node->setName(v->GetString());
    }
    if (const Value* v = member(entry, "anchor")) {
        if (!readPair(*v, a, b)) {
            return fail(path + ".anchor", "needs [x, y]");
        }
        node->setAnchorPoint(Vec2(a, b));
    }
    if (const Value* v = member(entry, "size")) {
        if (!readPair(*v, a, b) || a < 0 || b < 0) {
            return fail(path + ".size", "needs [width, height], not negative");
        }
        node->setContentSize(Size(a, b));
    }
    if (const Value* v = member(entry, "position")) {
        if (!readPair(*v, a, b)) {
            return fail(path + ".position", "needs [x, y]");
        }
        node->setPosition(a, b);
    }
    if (const Value* v = member(entry, "scale")) {
        if (isNumber(*v)) {
            node->setScale(v->GetFloat());
        } else if (readPair(*v, a, b)) {
            node->setScaleX(a);
            node->setScaleY(b);
        } else {
            return fail(path + ".scale", "needs a number or [x, y]");
        }
    }
    if (const Value* v = member(entry, "visible")) {
        if (!v->IsBool()) {
            return fail(path + ".visible", "needs true or false");
        }
        node->setVisible(v->GetBool());
    }
    if (const Value* v = member(entry, "opacity")) {
        unsigned char opacity = 0;
        if (!readByte(*v, opacity)) {
            return fail(path + ".opacity", "needs an integer 0..255");
        }
        node->setOpacity(opacity);
    }
    if (const Value* v = member(entry, "z")) {
        if (!v->IsInt()) {
            return fail(path + ".z", "needs an integer");
        }
        node->setLocalZOrder(v->GetInt());
    }
    if (const Value* v = member(entry, "tag")) {
        if (!v->IsInt()) {
            return fail(path + ".tag", "needs an integer");
        }
        node->setTag(v->GetInt());
    }
    if (const Value* v = member(entry, "color")) {
        Color4B c;
        if (!readColor(*v, c, false)) {
            return fail(path + ".color", "needs [r, g, b], each 0..255");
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
            return fail(path + ".touchEnabled", "needs true or false");
        }
        widget->setTouchEnabled(v->GetBool());
    }
    if (const Value* v = member(entry, "enabled")) {
        if (!v->IsBool()) {
            return fail(path + ".enabled", "needs true or false");
        }
        widget->setEnabled(v->GetBool());
    }
    if (const Value* v = member(entry, "layout")) {
        return applyRules(widget, *v, path + ".layout");
    }
    return true;
}

bool LayoutParser::applyRules(Widget* widget, const Value& rules, const std::string& path) {
    static const char* const keys[] = {
        "left",         "right",         "top",          "bottom",        "percentX", "percentY",
        "percentWidth", "percentHeight", "stretchWidth", "stretchHeight", nullptr};
    if (!rules.IsObject()) {
        return fail(path, "needs an object");
    }
    if (!checkKeys(rules, keys, path)) {
        return false;
    }
    LayoutRules r;
    struct NumberRule {
        const char* key;
        bool* on;
        float* value;
    };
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
            if (!isNumber(*v)) {
                return fail(path + "." + rule.key, "needs a number");
            }
            *rule.on = true;
            *rule.value = v->GetFloat();
        }
    }
    for (const char* key : {"stretchWidth", "stretchHeight"}) {
        if (const Value* v = member(rules, key)) {
            if (!v->IsBool()) {
                return fail(path + "." + key, "needs true or false");
            }
            (std::strcmp(key, "stretchWidth") == 0 ? r.stretchWidth : r.stretchHeight) =
                v->GetBool();
        }
    }
    if (r.stretchWidth && !(r.pinLeft && r.pinRight)) {
        return fail(path + ".stretchWidth", "needs both \"left\" and \"right\"");
    }
    if (r.stretchHeight && !(r.pinTop && r.pinBottom)) {
        return fail(path + ".stretchHeight", "needs both \"top\" and \"bottom\"");
    }
    widget->setLayoutRules(r);
    return true;
}

} // namespace engine::ui
