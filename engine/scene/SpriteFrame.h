#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Renderer.h"

namespace engine {

// A named rectangle of a texture (a frame of a sprite sheet, or a whole image).
class SpriteFrame : public Ref {
public:
    // rect: texels, origin at the image's top-left, y down.
    static SpriteFrame* create(Texture* texture, const Rect& rect);

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }

private:
    SpriteFrame(Texture* texture, const Rect& rect) : texture_(texture), rect_(rect) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    RefPtr<Texture> texture_;
    Rect rect_;
};

} // namespace engine
