#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Node;
class Sprite;
class SpriteFrame;
} // namespace engine

namespace engine::ui {

// One image shown over the whole box of the widget that holds it (a sprite child at z -1,
// stretched to the widget's size). Shared by the image-showing widgets.
class ImageSlot {
public:
    // The frame of a named image, or nullptr after a log line when it cannot be found.
    static SpriteFrame* findFrame(const std::string& name, TextureSource source);

    // Shows the frame in owner; a null frame hides the slot.
    void show(Node* owner, SpriteFrame* frame);
    // Stretches the sprite over size.
    void fit(const Size& size);
    Sprite* sprite() const { return sprite_; }

private:
    Sprite* sprite_ = nullptr; // owned by the widget's children
};

} // namespace engine::ui
