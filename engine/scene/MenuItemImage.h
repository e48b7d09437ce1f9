#pragma once

#include "engine/scene/Sprite.h"

#include <functional>
#include <string>

namespace engine {

// A tappable image in a Menu: shows one image at rest and another while a touch holds
// it, and calls its callback when tapped.
class MenuItemImage : public Sprite {
public:
    using Callback = std::function<void(MenuItemImage* item)>;

    // Images go through the TextureCache (search paths, or full paths as they stand);
    // an empty selectedImage shows the normal one while pressed. nullptr (after a log line)
    // when an image is missing.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback);

    // Shows the pressed image while selected.
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Runs the callback, as a tap does.
    void activate();

protected:
    MenuItemImage() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    RefPtr<SpriteFrame> normal_;
    RefPtr<SpriteFrame> pressed_;
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

} // namespace engine
