/*
 * Shows one image through a slot and keeps the widget's size in step with it until setContentSize
 * fixes a size. loadTexture changes nothing before the frame is found, and it fits the slot last,
 * once both the frame and the size are settled.
 */
#include "engine/ui/ImageView.h"

#include "engine/scene/Sprite.h"

namespace engine::ui {

ImageView* ImageView::create() {
    ImageView* view = engine::create<ImageView>();
    if (view) {
        view->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    return view;
}

ImageView* ImageView::create(const std::string& name, TextureSource source) {
    ImageView* view = create();
    return view && view->loadTexture(name, source) ? view : nullptr;
}

bool ImageView::loadTexture(const std::string& name, TextureSource source) {
    SpriteFrame* frame = ImageSlot::findFrame(name, source);
    if (!frame) {
        return false;
    }
    slot_.show(this, frame);
    textureName_ = name;
    if (!customSize_) {
        // The base method leaves customSize_ false, so the next image can set the size again.
        Widget::setContentSize(frame->rect().size);
    }
    slot_.fit(contentSize());
    return true;
}

void ImageView::setContentSize(const Size& size) {
    customSize_ = true;
    Widget::setContentSize(size);
    slot_.fit(size);
}

void ImageView::useImageSize() {
    customSize_ = false;
    if (Sprite* sprite = slot_.sprite()) {
        Widget::setContentSize(sprite->contentSize());
        slot_.fit(contentSize());
    }
}

} // namespace engine::ui
