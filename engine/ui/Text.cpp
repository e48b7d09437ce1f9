/*
 * Wraps one Label child and keeps the widget's box on the label's measured size. Changes of string
 * or font size refit at once, and each visit refits again before drawing. The other methods use
 * the label unchecked, so a widget must come from create, which hands it out only once initText
 * has made the label.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Label.h"

namespace engine::ui {

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    Text* widget = engine::create<Text>();
    return widget && widget->initText(text, fontFile, fontSize) ? widget : nullptr;
}

bool Text::initText(const std::string& text, const std::string& fontFile, float fontSize) {
    label_ = Label::createWithTTF(text, fontFile.empty() ? defaultFont() : fontFile, fontSize);
    if (!label_) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(label_, -1);
    fitLabel();
    return true;
}

void Text::fitLabel() {
    const Size size = label_->contentSize();
    // Runs on every visit, so the size is set only when it differs.
    if (size != contentSize()) {
        setContentSize(size);
    }
    // The label is anchored at its centre: in a 100 by 20 box it goes to (50, 10).
    label_->setPosition(size.width / 2, size.height / 2);
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    fitLabel();
}

const std::string& Text::getString() const {
    return label_->string();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    fitLabel();
}

float Text::fontSize() const {
    return label_->fontSize();
}

const std::string& Text::fontFile() const {
    return label_->fontFile();
}

void Text::setTextColor(const Color3B& color) {
    label_->setColor(color);
}

const Color3B& Text::textColor() const {
    return label_->color();
}

void Text::visit(Renderer& renderer, const Transform& parentTransform) {
    fitLabel();
    Widget::visit(renderer, parentTransform);
}

} // namespace engine::ui
