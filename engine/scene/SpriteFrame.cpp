/*
 * Pairs a texture with a rectangle; a null texture is logged and yields no frame.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    if (!texture) {
        log("SpriteFrame: no texture");
        return nullptr;
    }
    return engine::create<SpriteFrame>(texture, rect);
}

} // namespace engine
