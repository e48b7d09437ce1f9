/*
 * Records a frame's draw calls as plain values, replays them on another renderer and decides
 * whether two recordings would look alike. A recording starts with begin(), which empties the
 * list, since beginFrame() leaves earlier calls in place. Comparison walks both lists index by
 * index. A pair that differs is still accepted when a later call, equal in both lists, covers both
 * versions with opaque pixels. That test works on rectangles and on the texture's own answer about
 * its opaque texels, so no pixels are rendered.
 */
#include "engine/core/DrawList.h"

#include <algorithm>

namespace engine {

namespace {

// How far inside an opaque call a hidden one must lie, in output pixels: edges are rounded to
// pixels and filtered as they are sampled.
constexpr float kHiddenMargin = 2;

Rect grown(const Rect& r, float by) {
    return Rect(r.minX() - by, r.minY() - by, r.size.width + 2 * by, r.size.height + 2 * by);
}

// Shared edges count as inside, so a box contains itself.
bool contains(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

} // namespace

// The target is kept as a bare pointer, so it must outlive the loads and size queries forwarded to
// it.
void DrawList::begin(Renderer& target) {
    target_ = &target;
    mapping_ = Mapping{};
    clear_ = Color4B{};
    begun_ = false;
    calls_.clear();
    held_.clear();
}

void DrawList::replay(Renderer& renderer) const {
    // Only the last mapping recorded is kept, and it is set before the frame begins. Without one,
    // the renderer keeps the mapping it has.
    if (mapping_.set) {
        renderer.setViewMapping(mapping_.scale, mapping_.offsetX, mapping_.offsetY);
    }
    renderer.beginFrame(clear_);
    for (const Call& call : calls_) {
        if (call.fill) {
            renderer.fillRect(call.quad.destination, call.fillColor);
        } else {
            renderer.draw(call.quad);
        }
    }
    renderer.endFrame();
}

bool DrawList::same(const Call& a, const Call& b) {
    const DrawQuad& p = a.quad;
    const DrawQuad& q = b.quad;
    if (a.fill != b.fill || !(p.destination == q.destination)) {
        return false;
    }
    // A fill uses nothing of its quad but the destination, so the other quad fields are not
    // compared.
    if (a.fill) {
        return a.fillColor == b.fillColor;
    }
    return p.texture == q.texture && p.source == q.source && p.flipX == q.flipX &&
           p.flipY == q.flipY && p.color == q.color && p.opacity == q.opacity;
}

bool DrawList::showsTheSameAs(const DrawList& other) const {
    // Equal sizes let the loop below, and hiddenLater(), index both lists with one counter.
    if (begun_ != other.begun_ || !(clear_ == other.clear_) ||
        calls_.size() != other.calls_.size()) {
        return false;
    }
    const Mapping& m = mapping_;
    const Mapping& n = other.mapping_;
    if (m.set != n.set || m.scale != n.scale || m.offsetX != n.offsetX || m.offsetY != n.offsetY) {
        return false;
    }
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (!same(calls_[i], other.calls_[i]) && !hiddenLater(i, other)) {
            return false;
        }
    }
    return true;
}

bool DrawList::hiddenLater(std::size_t index, const DrawList& other) const {
    // The margin is in output pixels but rectangles are in design units: at scale 2 it becomes 1
    // unit. A scale of 0 or less is taken as 1, which avoids dividing by zero.
    const float margin = kHiddenMargin / (mapping_.scale > 0 ? mapping_.scale : 1);
    const Rect mine = grown(calls_[index].quad.destination, margin);
    const Rect theirs = grown(other.calls_[index].quad.destination, margin);
    for (std::size_t j = index + 1; j < calls_.size(); ++j) {
        const Call& cover = calls_[j];
        // Both rectangles must be covered, because the differing call may have moved: its old and
        // its new place have to be out of sight.
        if (same(cover, other.calls_[j]) && paintsOver(cover, mine) && paintsOver(cover, theirs)) {
            return true;
        }
    }
    return false;
}

bool DrawList::paintsOver(const Call& call, const Rect& area) const {
    const Rect& box = call.quad.destination;
    if (!contains(box, area)) {
        return false;
    }
    if (call.fill) {
        return call.fillColor.a == 255;
    }
    const DrawQuad& quad = call.quad;
    // An empty box is refused here, before its width and height become divisors below.
    if (!quad.texture || quad.opacity != 255 || box.size.width <= 0 || box.size.height <= 0) {
        return false;
    }
    // The texels under the area (texels run y down, design y up; flips mirror them), with
    // a texel more around for the filtering.
    const float perX = quad.source.size.width / box.size.width;
    const float perY = quad.source.size.height / box.size.height;
    float left = (area.minX() - box.minX()) * perX;
    float right = (area.maxX() - box.minX()) * perX;
    float top = (box.maxY() - area.maxY()) * perY;
    float bottom = (box.maxY() - area.minY()) * perY;
    // Mirroring swaps the ends as well as reflecting them, which keeps left below right. With a
    // source 50 wide drawn over a box 100 wide, an area from 20 to 60 maps to texels 10 to 30, or
    // 20 to 40 when flipped, and 19 to 41 with the extra texel.
    if (quad.flipX) {
        std::swap(left, right);
        left = quad.source.size.width - left;
        right = quad.source.size.width - right;
    }
    if (quad.flipY) {
        std::swap(top, bottom);
        top = quad.source.size.height - top;
        bottom = quad.source.size.height - bottom;
    }
    const Rect texels(quad.source.minX() + left - 1, quad.source.minY() + top - 1, right - left + 2,
                      bottom - top + 2);
    return quad.texture->isOpaqueRegion(texels);
}

Texture* DrawList::loadTexture(const std::string& fullPath) {
    return target_ ? target_->loadTexture(fullPath) : nullptr;
}

Texture* DrawList::renderText(const std::string& fontPath, float fontSize,
                              const std::string& utf8Text) {
    return target_ ? target_->renderText(fontPath, fontSize, utf8Text) : nullptr;
}

void DrawList::setViewMapping(float scale, float offsetX, float offsetY) {
    mapping_ = {scale, offsetX, offsetY, true};
}

Size DrawList::outputSize() const {
    return target_ ? target_->outputSize() : Size();
}

void DrawList::beginFrame(Color4B clear) {
    clear_ = clear;
    begun_ = true;
}

void DrawList::draw(const DrawQuad& quad) {
    // Runs of one texture (a layer's tiles) hold it once.
    if (quad.texture && (held_.empty() || held_.back() != quad.texture)) {
        held_.emplace_back(quad.texture);
    }
    calls_.push_back({quad, Color4B{}, false});
}

void DrawList::fillRect(const Rect& designRect, Color4B color) {
    Call call;
    call.quad.destination = designRect;
    call.fillColor = color;
    call.fill = true;
    calls_.push_back(call);
}

} // namespace engine
