/*
 * Keeps named animations in a single shared map of counted references, so a stored animation
 * outlives its creator's use of it.
 */
#include "engine/scene/AnimationCache.h"

#include "engine/base/Log.h"

namespace engine {

AnimationCache& AnimationCache::instance() {
    // Built on the first call.
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        log("AnimationCache: no animation to store as \"%s\"", name.c_str());
        return;
    }
    animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    // The pointer is borrowed: removing or replacing the entry drops the cache's reference, so a
    // longer user needs its own.
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

} // namespace engine
