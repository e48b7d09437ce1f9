/*
 * Makes a menu item from one or two picture files and swaps its frame as it is selected. create()
 * gets both frames before it makes the item, so setSelected() has one for either state.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/core/TextureCache.h"

namespace engine {

namespace {

SpriteFrame* wholeImage(const std::string& file) {
    Texture* texture = TextureCache::instance().addImage(file);
    if (!texture) {
        return nullptr;
    }
    return SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->width()),
                                             static_cast<float>(texture->height())));
}

} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, Callback callback) {
    SpriteFrame* normal = wholeImage(normalImage);
    const bool samePicture = selectedImage.empty() || selectedImage == normalImage;
    // An empty or repeated name shares the normal frame, without a second lookup; if normal is
    // null, pressed is too.
    SpriteFrame* pressed = normal && !samePicture ? wholeImage(selectedImage) : normal;
    if (!normal || !pressed) {
        return nullptr;
    }
    MenuItemImage* item = engine::create<MenuItemImage>();
    if (!item) {
        return nullptr;
    }
    item->normal_ = normal;
    item->pressed_ = pressed;
    item->callback_ = std::move(callback);
    // Matches selected_, which starts false.
    item->setSpriteFrame(normal);
    return item;
}

void MenuItemImage::setSelected(bool selected) {
    selected_ = selected;
    setSpriteFrame(selected ? pressed_.get() : normal_.get());
}

void MenuItemImage::activate() {
    // Calling an empty std::function would throw, so an item without a callback does nothing here.
    if (enabled_ && callback_) {
        // The callback may drop the last reference to this item (a scene change).
        RefPtr<MenuItemImage> keep(this);
        callback_(this);
    }
}

} // namespace engine
