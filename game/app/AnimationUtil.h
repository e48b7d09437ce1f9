#pragma once

#include "game/app/AnimationType.h"

#include <string>
#include <vector>

namespace engine {
class Animate;
class Animation;
} // namespace engine

// The process-wide catalogue of frame animations. It builds each animation once from
// frames already in the sprite-frame cache and keeps it in the engine's animation cache
// under the type's number; callers get a fresh play-once action per request.
class AnimationUtil {
public:
    // The one instance, created on the first call and never destroyed.
    static AnimationUtil* getAnimationInstance();

    // Builds and caches every type of m_vecAnimationType.
    void addAllAnimationCache();
    void addAnimationCache(std::vector<AnimationType> types);
    // A new animation (not cached), or nullptr for a type without frames.
    engine::Animation* createAnimation(AnimationType type);
    // The cached animation, or nullptr; never builds one.
    engine::Animation* getAnimation(AnimationType type);
    // A new play-once action over the cached animation, or nullptr when none is cached.
    engine::Animate* createAnimate(AnimationType type);

    std::vector<AnimationType> m_vecAnimationType;

private:
    AnimationUtil();
    static std::string keyOf(AnimationType type);

    static AnimationUtil* m_pAnimationUtil;
};
