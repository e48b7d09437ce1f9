#pragma once

#include "engine/ui/ImageSlot.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

// A container widget; it may fill its box with a colour and/or an image stretched over it.
class Panel : public Widget {
public:
    static Panel* create() { return engine::create<Panel>(); }

    // Off until set; the colour's own opacity is multiplied by the panel's displayed opacity.
    void setBackgroundColor(const Color4B& color);
    void clearBackgroundColor();
    bool hasBackgroundColor() const { return hasColor_; }
    const Color4B& backgroundColor() const { return backgroundColor_; }
    // False (after a log line) when the image cannot be found; the old image stays.
    bool setBackgroundImage(const std::string& name, TextureSource source);
    const std::string& backgroundImage() const { return backgroundImage_; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Transform& transform) override;

protected:
    Panel() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    bool hasColor_ = false;
    Color4B backgroundColor_;
    std::string backgroundImage_;
    ImageSlot image_;
};

} // namespace engine::ui
