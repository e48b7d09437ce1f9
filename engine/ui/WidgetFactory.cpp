/*
 * Turns one JSON layout entry into a node in two stages: make first checks the type and every key
 * against tables, then a maker for that type checks the values and builds the node. The makers
 * read only "images", "backgroundColor" and "text"; other permitted keys, such as "position" or
 * "layout", are let through unread. A failure anywhere goes through fail, which keeps the message
 * in error_ while the caller returns nullptr. The error is not cleared between calls, so one
 * factory reports the first fault of a whole run.
 */
#include "engine/ui/WidgetFactory.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

#include <cstring>

namespace engine::ui {

using json::isOneOf;
using json::member;
using json::readColor;
using rapidjson::Value;

bool WidgetFactory::fail(const std::string& path, const std::string& message) {
    // Later faults are often only results of the first, so they do not overwrite it.
    if (error_.empty()) {
        error_ = path + ": " + message;
    }
    return false;
}

bool WidgetFactory::checkKeys(const Value& object, const char* const* allowed,
                              const std::string& path) {
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        if (!isOneOf(it->name.GetString(), allowed)) {
            return fail(path + "." + it->name.GetString(), "unknown entry");
        }
    }
    return true;
}

namespace {

// The entries each type takes beyond the ones every node takes.
struct TypeRow {
    // Matched exactly, including case, against the entry's type.
    const char* type;
    const char* const* extra;
};

// These lists end in nullptr because they are passed as bare pointers without a length.
const char* const kNodeExtra[] = {"touchEnabled", "enabled", "layout", "size", nullptr};
const char* const kPanelExtra[] = {"touchEnabled",    "enabled", "layout", "size",
                                   "backgroundColor", "images",  nullptr};
const char* const kImageExtra[] = {"touchEnabled", "enabled", "layout", "size", "images", nullptr};
// No "size" here: a Text takes its box from its label, and the font size sits inside the "text"
// object.
const char* const kTextExtra[] = {"touchEnabled", "enabled", "layout", "text", nullptr};
const char* const kSpriteExtra[] = {"images", nullptr};

const TypeRow kTypes[] = {
    {"Node", kNodeExtra},       {"Panel", kPanelExtra}, {"Button", kImageExtra},
    {"ImageView", kImageExtra}, {"Text", kTextExtra},   {"Sprite", kSpriteExtra},
};

// Keys every type accepts; a key is refused only when it is in neither this list nor the type's
// own.
const char* const kBaseKeys[] = {"type",    "name", "position", "anchor", "scale",    "visible",
                                 "opacity", "z",    "tag",      "color",  "children", nullptr};

} // namespace

Node* WidgetFactory::make(const Value& entry, const std::string& type, const std::string& path) {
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
    // Keys are checked before anything is built, so a misspelt key is reported ahead of a bad
    // value. For example, "text" on a Button gives "not taken by a Button".
    for (auto it = entry.MemberBegin(); it != entry.MemberEnd(); ++it) {
        const char* key = it->name.GetString();
        if (!isOneOf(key, kBaseKeys) && !isOneOf(key, row->extra)) {
            fail(path + "." + key, "not taken by a " + type);
            return nullptr;
        }
    }
    if (type == "Node") {
        Widget* widget = Widget::create();
        // Plain nodes and panels are anchored at their bottom left corner, unlike Text, which is
        // anchored at its centre.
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
    // Only "Sprite" is left, as the table has refused unknown types. A type added to kTypes needs
    // its own branch above, or it would be built as a sprite.
    return makeSprite(entry, path);
}

// Fills names in the order of keys, so names must have room for one string per key. Keys that are
// absent leave their string untouched, which the makers read as empty. With keys normal, pressed,
// disabled and the entry {"source": "frame", "normal": "a.png"}, names[0] becomes "a.png", the
// other two stay empty and source is Frame. After a failure names may be partly filled.
bool WidgetFactory::readImages(const Value& entry, const char* const* keys, bool required,
                               const std::string& path, std::string* names, TextureSource& source) {
    // Set before any return, since the callers pass it uninitialised.
    source = TextureSource::File;
    const Value* images = member(entry, "images");
    const std::string at = path + ".images";
    if (!images) {
        // A missing object is fine for optional images; otherwise the message names the first key,
        // the one that is required.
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
    // Must be settled before the names are looked up, because it decides where findFrame searches.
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
            // Only the first key can be required; the others may be left out even on a button.
            if (i == 0 && required) {
                return fail(at + "." + keys[i], "missing");
            }
            continue;
        }
        if (!name->IsString() || name->GetStringLength() == 0) {
            return fail(at + "." + keys[i], "needs an image name");
        }
        // Looking each image up here gives an error with the exact path, and lets the makers use
        // the names without checking the result of loading them.
        if (!ImageSlot::findFrame(name->GetString(), source)) {
            return fail(at + "." + keys[i],
                        std::string("image \"") + name->GetString() + "\" not found" +
                            (source == TextureSource::Frame ? " in the sprite-frame cache" : ""));
        }
        names[i] = name->GetString();
    }
    return true;
}

Node* WidgetFactory::makeButton(const Value& entry, const std::string& path) {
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

Node* WidgetFactory::makeImageView(const Value& entry, const std::string& path) {
    static const char* const keys[] = {"image", nullptr};
    std::string name;
    TextureSource source;
    if (!readImages(entry, keys, true, path, &name, source)) {
        return nullptr;
    }
    return ImageView::create(name, source);
}

Node* WidgetFactory::makeSprite(const Value& entry, const std::string& path) {
    static const char* const keys[] = {"image", nullptr};
    std::string name;
    TextureSource source;
    if (!readImages(entry, keys, false, path, &name, source)) {
        return nullptr;
    }
    // A sprite without "images" is allowed and is created with no image.
    if (name.empty()) {
        return Sprite::create();
    }
    return source == TextureSource::Frame ? Sprite::createWithSpriteFrameName(name)
                                          : Sprite::create(name);
}

Node* WidgetFactory::makePanel(const Value& entry, const std::string& path) {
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
            // The panel made above is autoreleased, so returning here does not leak it.
            return nullptr;
        }
        panel->setBackgroundColor(c);
    }
    return panel;
}

Node* WidgetFactory::makeText(const Value& entry, const std::string& path) {
    static const char* const keys[] = {"string", "font", "size", "color", nullptr};
    const Value* text = member(entry, "text");
    const std::string at = path + ".text";
    // Unlike "images" on a panel or sprite, this object is required.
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
    // Zero is refused and 512 is accepted; with no size given the text is made at 24.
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
    // The default font is checked as well, so a missing one is reported here instead of as a null
    // widget.
    if (!FileUtils::instance().isFileExist(fontFile)) {
        // Blames "text.font" only if the layout named the font; for the default there is no such
        // entry, so the path stops at "text".
        fail(font ? at + ".font" : at, "font \"" + fontFile + "\" not found");
        return nullptr;
    }
    Text* widget = Text::create(string->GetString(), fontFile, size ? size->GetFloat() : 24);
    if (widget && color) {
        widget->setTextColor(Color3B{c.r, c.g, c.b});
    }
    return widget;
}

} // namespace engine::ui
