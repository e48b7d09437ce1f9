/*
 * Builds an animation from a list of frames, cleaning the input first so that the stored frames
 * are non-null, and computes its total running time.
 */
#include "engine/scene/Animation.h"

#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             int loops) {
    std::vector<RefPtr<SpriteFrame>> kept;
    kept.reserve(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i]) {
            log("Animation: frame %zu is missing; left out", i);
            continue;
        }
        kept.emplace_back(frames[i]);
    }
    // A negative delay becomes 0, so the duration cannot be negative.
    return engine::create<Animation>(std::move(kept), delayPerUnit < 0 ? 0 : delayPerUnit,
                                     loops < 1 ? 1 : loops);
}

float Animation::duration() const {
    // Multiplied in double and narrowed once: 4 frames at 0.25 s, looped twice, last 2 s.
    return static_cast<float>(static_cast<double>(delayPerUnit_) * frames_.size() * loops_);
}

} // namespace engine
