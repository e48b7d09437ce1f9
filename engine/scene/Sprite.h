#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

#include <string>

namespace engine {

// A textured node; its content size is the size of its texture rectangle.
class Sprite : public Node {
public:
    static Sprite* create();
    // From an image file found through FileUtils' search paths; nullptr when missing.
    static Sprite* create(const std::string& file);
    // From a frame registered in the SpriteFrameCache; nullptr when unknown.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* spriteFrame() const { return frame_.get(); }

    // rect in texels (origin top-left of the texture, y down). A negative height shows the
    // -height rows above rect.origin.y, upright, extending downward from the node's origin.
    void setTextureRect(const Rect& rect);
    const Rect& textureRect() const { return textureRect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }

    void draw(Renderer& renderer, const Transform& transform) override;

protected:
    Sprite() = default;

private:
    RefPtr<SpriteFrame> frame_;
    Rect textureRect_;
    bool flippedX_ = false;
};

} // namespace engine
