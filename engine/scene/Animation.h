#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrame.h"

#include <vector>

namespace engine {

// Frames shown one after the other, each for the same delay, the whole list `loops` times.
class Animation : public Ref {
public:
    // Null frames are left out (with a log line); loops below 1 count as 1.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             int loops = 1);

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerUnit() const { return delayPerUnit_; }
    int loops() const { return loops_; }
    // Seconds for all frames, all loops.
    float duration() const;

    // Whether an animation action puts back the sprite's frame from before it when it ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    Animation(std::vector<RefPtr<SpriteFrame>> frames, float delay, int loops)
        : frames_(std::move(frames)), delayPerUnit_(delay), loops_(loops) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_;
    int loops_;
    bool restoreOriginalFrame_ = false;
};

} // namespace engine
