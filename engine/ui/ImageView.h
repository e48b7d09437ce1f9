#pragma once

#include "engine/ui/ImageSlot.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

// A widget showing one image, anchored at its centre. Its size follows the image unless a
// size was set.
class ImageView : public Widget {
public:
    static ImageView* create();
    // nullptr (after a log line) when the image cannot be found.
    static ImageView* create(const std::string& name, TextureSource source);

    // False (after a log line) when the image cannot be found; the old image stays.
    bool loadTexture(const std::string& name, TextureSource source = TextureSource::File);
    const std::string& textureName() const { return textureName_; }

    // A set size sticks: later images are stretched to it.
    void setContentSize(const Size& size) override;
    // Back to following the image's own size.
    void useImageSize();

protected:
    ImageView() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    ImageSlot slot_;
    std::string textureName_;
    bool customSize_ = false;
};

} // namespace engine::ui
