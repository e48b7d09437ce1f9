/*
 * Shows a string as one textured quad and renders it again only when it is out of date. The
 * setters store the new value and set dirty_; refresh() later makes the texture and takes the
 * node's content size from it. Measuring, visiting and drawing all go through refresh() first, so
 * whichever comes first pays for the rendering.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    Label* label = engine::create<Label>(text, fontFile, fontSize);
    if (label) {
        // The anchor is a fraction of the size, so a label whose text grows spreads evenly to both
        // sides of its position.
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    return label;
}

Label::Label(std::string text, std::string fontFile, float fontSize)
    : text_(std::move(text)), fontFile_(std::move(fontFile)), fontSize_(fontSize) {}

void Label::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        dirty_ = true;
        markChanged();
    }
}

void Label::setFontSize(float size) {
    if (size != fontSize_) {
        fontSize_ = size;
        dirty_ = true;
        markChanged();
    }
}

const Size& Label::contentSize() const {
    // Measuring is a read for the caller; the rendering behind it is a cache fill.
    const_cast<Label*>(this)->refresh();
    // The qualified call matters: a plain contentSize() would call this method again without end.
    return Node::contentSize();
}

void Label::refresh() {
    if (!dirty_) {
        return;
    }
    Renderer* renderer = Director::instance().renderer();
    if (!text_.empty() && !renderer) {
        return; // stays pending until there is a renderer
    }
    // Cleared before the attempt, so a missing font or failed rendering is logged once and not on
    // each frame. The next try comes after the text or font size changes.
    dirty_ = false;
    texture_.reset();
    if (!text_.empty()) {
        const std::string fontPath = FileUtils::instance().fullPathForFilename(fontFile_);
        if (fontPath.empty()) {
            log("Label: cannot find font \"%s\"", fontFile_.c_str());
        } else {
            texture_ = renderer->renderText(fontPath, fontSize_, text_);
            if (!texture_) {
                log("Label: cannot render \"%s\" in font \"%s\"", text_.c_str(), fontFile_.c_str());
            }
        }
    }
    const Size size = texture_ ? Size(static_cast<float>(texture_->width()),
                                      static_cast<float>(texture_->height()))
                               : Size();
    // Empty text or a failure gives a zero size, so the old text's box does not linger.
    setContentSize(size);
}

void Label::visit(Renderer& renderer, const Transform& parentTransform) {
    // Must precede Node::visit(), which uses the size to place the node: text 100 wide with a
    // centre anchor at scale 1 starts 50 left of the position, and a stale size would shift it.
    refresh();
    Node::visit(renderer, parentTransform);
}

void Label::draw(Renderer& renderer, const Transform& transform) {
    refresh();
    if (!texture_) {
        return;
    }
    const Size& size = Node::contentSize();
    DrawQuad quad;
    quad.texture = texture_.get();
    quad.source = Rect(0, 0, size.width, size.height);
    const Vec2 a = transform.apply(Vec2(0, 0));
    const Vec2 b = transform.apply(Vec2(size.width, size.height));
    // A negative scale puts b before a: with scaleX -1, tx 100 and width 40, a.x is 100 and b.x is
    // 60, giving a rectangle from 60, 40 wide. The flip flags then mirror the image inside it.
    quad.destination =
        Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    quad.flipX = transform.scaleX < 0;
    quad.flipY = transform.scaleY < 0;
    quad.color = color();
    quad.opacity = displayedOpacity();
    renderer.draw(quad);
}

} // namespace engine
