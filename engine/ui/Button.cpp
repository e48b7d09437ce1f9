/*
 * Keeps a frame and a name for each of three looks and decides which one is drawn. The loaders all
 * pass through load, which stores the frame and calls refresh; a change of the enabled flag or of
 * the highlight leads to refresh too. There the look is chosen and kept in shown_, and its frame
 * is shown and then stretched to the widget's size.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Sprite.h"

namespace engine::ui {

Button* Button::create() {
    Button* button = engine::create<Button>();
    if (button) {
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setTouchEnabled(true);
    }
    return button;
}

bool Button::loadTextureNormal(const std::string& name, TextureSource source) {
    return load(kNormal, name, source);
}

bool Button::loadTexturePressed(const std::string& name, TextureSource source) {
    return load(kPressed, name, source);
}

bool Button::loadTextureDisabled(const std::string& name, TextureSource source) {
    return load(kDisabled, name, source);
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureSource source) {
    // All three run before the results are joined, so one missing image does not stop the others
    // from loading.
    const bool a = loadTextureNormal(normal, source);
    const bool b = loadTexturePressed(pressed, source);
    const bool c = loadTextureDisabled(disabled, source);
    return a && b && c;
}

bool Button::load(Look look, const std::string& name, TextureSource source) {
    SpriteFrame* frame = nullptr;
    // An empty name leaves a null frame for the pressed and disabled looks, while the normal look
    // must be found, which is why its frame can be read for the size below.
    if (!name.empty() || look == kNormal) {
        frame = ImageSlot::findFrame(name, source);
        if (!frame) {
            return false;
        }
    }
    frames_[look] = frame;
    names_[look] = name;
    if (look == kNormal && !customSize_) {
        Widget::setContentSize(frame->rect().size);
    }
    refresh();
    return true;
}

void Button::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    refresh();
}

void Button::setContentSize(const Size& size) {
    customSize_ = true;
    Widget::setContentSize(size);
    slot_.fit(size);
}

void Button::onHighlightChanged() {
    refresh();
}

void Button::refresh() {
    Look look = kNormal;
    if (!isEnabled() && frames_[kDisabled]) {
        look = kDisabled;
    } else if (isEnabled() && isHighlighted() && frames_[kPressed]) {
        look = kPressed;
    }
    shown_ = look;
    slot_.show(this, frames_[look].get());
    slot_.fit(contentSize());
}

} // namespace engine::ui
