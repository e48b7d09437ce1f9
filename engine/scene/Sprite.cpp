/*
 * Shows one rectangle of a texture as a single quad. The factories taking a file, frame or name
 * end in setSpriteFrame(), which stores the frame and hands its rectangle to setTextureRect(),
 * which in turn sets the content size. A frame animation may be stepped lazily, so the frame and
 * rectangle are brought up to date through catchUpFrame() before they are used or replaced. The
 * setters compare first and call markChanged() only on a real difference.
 */
#include "engine/scene/Sprite.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

Sprite* Sprite::create(const std::string& file) {
    Texture* texture = TextureCache::instance().addImage(file);
    if (!texture) {
        return nullptr;
    }
    const Rect whole(0, 0, static_cast<float>(texture->width()),
                     static_cast<float>(texture->height()));
    return createWithSpriteFrame(SpriteFrame::create(texture, whole));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    Sprite* sprite = create();
    if (sprite) {
        sprite->setSpriteFrame(frame);
    }
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named \"%s\"", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return Node::init();
}

void Sprite::catchUpDeferredFrame() const {
    // Catching up changes what the frame is, not what the sprite is.
    Director::instance().actionManager()->catchUp(*const_cast<Sprite*>(this));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    catchUpFrame(); // the missed steps come first, as they would have
    // Compared apart from the rectangle: two frames can have equal rectangles in different
    // textures, and setTextureRect() alone would then see no change.
    if (frame != frame_.get()) {
        frame_ = frame;
        markChanged();
    }
    setTextureRect(frame->rect());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named \"%s\"", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setTextureRect(const Rect& rect) {
    // Steps still pending would otherwise be applied later, over this rectangle.
    catchUpFrame();
    if (!(rect == textureRect_)) {
        textureRect_ = rect;
        markChanged();
    }
    setContentSize(Size(rect.size.width, std::abs(rect.size.height)));
}

void Sprite::setFlippedX(bool flipped) {
    if (flipped != flippedX_) {
        flippedX_ = flipped;
        markChanged();
    }
}

void Sprite::draw(Renderer& renderer, const Transform& transform) {
    // texture() catches up a deferred animation, so it must run before textureRect_ is read
    // directly below.
    Texture* tex = texture();
    const float width = textureRect_.size.width;
    const float height = textureRect_.size.height;
    // A negative height is a valid rectangle, so only zero is refused.
    if (!tex || width <= 0 || height == 0) {
        return;
    }
    DrawQuad quad;
    quad.texture = tex;
    quad.source = textureRect_;
    // The content box, in local coordinates, that the texels cover.
    Vec2 low(0, 0);
    // For the rectangle (0, 100, 64, -40) the source becomes (0, 60, 64, 40), and low.y is 40 at
    // anchor y 1, 0 at 0.5 and -40 at 0.
    if (height < 0) {
        quad.source = Rect(textureRect_.minX(), textureRect_.minY() + height, width, -height);
        // Anchoring on the signed height moves the box by (2 * anchor.y - 1) * -height.
        low.y = (2 * anchorPoint().y - 1) * -height;
    }
    // Two opposite corners fix the box; a negative scale swaps them, which min and abs below undo.
    const Vec2 a = transform.apply(low);
    const Vec2 b = transform.apply(low + Vec2(width, std::abs(height)));
    quad.destination =
        Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    // A mirroring transform shows as a flip of the texels inside the normalised box.
    quad.flipX = flippedX_ != (transform.scaleX < 0);
    quad.flipY = transform.scaleY < 0;
    quad.color = color();
    quad.opacity = displayedOpacity();
    renderer.draw(quad);
}

} // namespace engine
