#pragma once

#include "engine/ui/ImageSlot.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

// A touchable widget with a normal, a pressed and a disabled image. It shows the pressed
// image while a touch holds it (the normal one when it has none) and the disabled image
// while disabled (the normal one when it has none). Its size follows the normal image
// unless a size was set. Touch is enabled from the start; anchored at its centre.
class Button : public Widget {
public:
    static Button* create();
    // Each load is false (after a log line) when the image cannot be found; "" clears the
    // pressed or disabled image.
    bool loadTextureNormal(const std::string& name, TextureSource source = TextureSource::File);
    bool loadTexturePressed(const std::string& name, TextureSource source = TextureSource::File);
    bool loadTextureDisabled(const std::string& name, TextureSource source = TextureSource::File);
    bool loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureSource source = TextureSource::File);

    const std::string& normalImage() const { return names_[kNormal]; }
    const std::string& pressedImage() const { return names_[kPressed]; }
    const std::string& disabledImage() const { return names_[kDisabled]; }
    // The name of the image on show now.
    const std::string& shownImage() const { return names_[shown_]; }

    void setEnabled(bool enabled) override;
    void setContentSize(const Size& size) override;

protected:
    Button() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    void onHighlightChanged() override;

private:
    enum Look { kNormal = 0, kPressed = 1, kDisabled = 2 };
    bool load(Look look, const std::string& name, TextureSource source);
    void refresh();

    RefPtr<SpriteFrame> frames_[3];
    std::string names_[3];
    Look shown_ = kNormal;
    ImageSlot slot_;
    bool customSize_ = false;
};

} // namespace engine::ui
