#pragma once

#include "engine/scene/Animation.h"

#include <string>
#include <unordered_map>

namespace engine {

// Process-wide table of named animations; it keeps each one until it is removed.
class AnimationCache {
public:
    static AnimationCache& instance();

    // Stores the animation under the name, replacing what was there; null is ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // nullptr when nothing is stored under the name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll() { animations_.clear(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

} // namespace engine
