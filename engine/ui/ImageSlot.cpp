/*
 * Looks up frames by name and draws one through a single sprite child, which is created at the
 * first frame shown and reused for later ones. A caller runs show first and fit second, because
 * the scale depends on the size of the frame now in the sprite.
 */
#include "engine/ui/ImageSlot.h"

#include "engine/base/Log.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine::ui {

SpriteFrame* ImageSlot::findFrame(const std::string& name, TextureSource source) {
    if (source == TextureSource::Frame) {
        SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
        if (!frame) {
            log("ui: sprite frame %s is not in the sprite-frame cache", name.c_str());
        }
        return frame;
    }
    Texture* texture = TextureCache::instance().addImage(name);
    if (!texture) {
        log("ui: image file %s cannot be loaded", name.c_str());
        return nullptr;
    }
    return SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->width()),
                                             static_cast<float>(texture->height())));
}

void ImageSlot::show(Node* owner, SpriteFrame* frame) {
    if (!frame) {
        if (sprite_) {
            sprite_->setVisible(false);
        }
        return;
    }
    if (!sprite_) {
        sprite_ = Sprite::createWithSpriteFrame(frame);
        // With its anchor at the corner, the sprite grows from the owner's origin to fill the box.
        sprite_->setAnchorPoint(Vec2(0, 0));
        owner->addChild(sprite_, -1);
    } else {
        sprite_->setSpriteFrame(frame);
    }
    sprite_->setVisible(true);
}

void ImageSlot::fit(const Size& size) {
    if (!sprite_) {
        return;
    }
    const Size own = sprite_->contentSize();
    // An image 50 wide in a box 200 wide gets scale 4. A side of 0 keeps scale 1, which avoids a
    // division by zero.
    sprite_->setScaleX(own.width > 0 ? size.width / own.width : 1);
    sprite_->setScaleY(own.height > 0 ? size.height / own.height : 1);
}

} // namespace engine::ui
