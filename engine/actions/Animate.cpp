/*
 * Turns progress into an index over the frames repeated for each loop, swaps the sprite's frame
 * when that index changes, and can restore the starting frame on stop.
 */
#include "engine/actions/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Slack on frame boundaries, as a share of one frame's delay.
constexpr double kFrameTolerance = 1e-4;
} // namespace

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return nullptr;
    }
    return engine::create<Animate>(animation);
}

bool Animate::framesShareOneSize() const {
    const auto& frames = animation_->frames();
    return !frames.empty() &&
           std::all_of(frames.begin(), frames.end(), [&](const RefPtr<SpriteFrame>& frame) {
               return frame && frame->rect().size == frames.front()->rect().size;
           });
}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // No index equals -1, so the first one computed gets shown.
    shown_ = -1;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) {
        log("Animate: the target is not a sprite; nothing to animate");
    }
    originalFrame_ = sprite_ ? sprite_->spriteFrame() : nullptr;
}

void Animate::update(float t) {
    const auto& frames = animation_->frames();
    if (!sprite_ || frames.empty()) {
        return;
    }
    const long total = static_cast<long>(frames.size()) * animation_->loops();
    // With 4 frames and 2 loops, t = 0.5 gives index 4, which shows frame 0 again; the tolerance
    // keeps a product rounded just below a boundary from holding the previous frame.
    long index = static_cast<long>(std::floor(static_cast<double>(t) * total + kFrameTolerance));
    // At t = 1 the floor equals total, so the clamp keeps the last frame.
    index = std::clamp(index, 0L, total - 1);
    if (index != shown_) {
        shown_ = index;
        sprite_->setSpriteFrame(frames[static_cast<std::size_t>(index) % frames.size()].get());
    }
}

void Animate::stop() {
    if (sprite_ && animation_->restoreOriginalFrame() && originalFrame_) {
        sprite_->setSpriteFrame(originalFrame_.get());
    }
    originalFrame_.reset();
    sprite_ = nullptr;
    FiniteTimeAction::stop();
}

} // namespace engine
