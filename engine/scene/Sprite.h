#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

#include <string>

namespace engine {

// A textured node; its content size is the size of its texture rectangle (the absolute
// height when that is negative). A new sprite is anchored at its centre.
class Sprite : public Node {
public:
    static Sprite* create() { return engine::create<Sprite>(); }
    // From an image file found through FileUtils' search paths; nullptr when missing.
    static Sprite* create(const std::string& file);
    // From a frame registered in the SpriteFrameCache; nullptr when unknown.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;

    // Shows the frame: its texture and its whole rectangle.
    void setSpriteFrame(SpriteFrame* frame);
    // An unknown name is logged and changes nothing.
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* spriteFrame() const {
        catchUpFrame();
        return frame_.get();
    }
    Texture* texture() const {
        catchUpFrame();
        return frame_ ? frame_->texture() : nullptr;
    }

    // rect in texels (origin top-left of the texture, y down). A negative height shows the
    // -height rows above rect.origin.y, upright, extending downward from the node's origin:
    // the anchor is measured along the signed height, so at anchor (0, 1) the rows stand on
    // the node's position and at anchor (0, 0) they hang below it.
    void setTextureRect(const Rect& rect);
    const Rect& textureRect() const {
        catchUpFrame();
        return textureRect_;
    }

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return flippedX_; }

    // One quad of the texture rectangle over the drawn box; nothing without a texture.
    void draw(Renderer& renderer, const Transform& transform) override;

    // Set by the ActionManager while a frame animation of this sprite is stepped only when
    // the frame is looked at; every read or change of the frame first brings it up to date.
    void setFrameAnimationDeferred(bool deferred) { frameAnimationDeferred_ = deferred; }

protected:
    Sprite() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    void catchUpFrame() const {
        if (frameAnimationDeferred_) {
            catchUpDeferredFrame();
        }
    }
    void catchUpDeferredFrame() const;

    RefPtr<SpriteFrame> frame_;
    Rect textureRect_;
    bool flippedX_ = false;
    bool frameAnimationDeferred_ = false;
};

} // namespace engine
