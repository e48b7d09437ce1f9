/*
 * Tries the named frame first and creates a blank sprite only when that returns null.
 */
#include "game/enemies/FrameSprite.h"

engine::Sprite* makeFrameSprite(const std::string& frameName) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName)) {
        return sprite;
    }
    return engine::Sprite::create();
}
