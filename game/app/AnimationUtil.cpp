/*
 * Turns rows of frame patterns into animations and serves them from the engine's cache. The
 * constructor takes its list of types from the merged rows, and addAllAnimationCache sends each
 * through createAnimation into the cache under its number. Playback goes the other way:
 * createAnimate looks only in the cache. So the sprite frames have to be loaded first, then the
 * catalogue cached, before an action can be had.
 */
#include "game/app/AnimationUtil.h"

#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/enemies/EnemyKinds.h"

#include <cstdio>

namespace {

// The enemies' animations come from their table (EnemyKinds.cpp), between the hero's and
// the map's.
constexpr AnimationFrames kHeroRows[] = {
    {AnimationType::Run, "run%d.png", 4, 0.15f},
};
// The patterns must match the sprite-frame names letter for letter, "glod_block" included; a
// mismatch loses the frame with no more than a log line.
constexpr AnimationFrames kMapRows[] = {
    {AnimationType::GoldBlock, "glod_block%d.png", 10, 0.1f},
    {AnimationType::Water, "water%d.png", 5, 0.2f},
    {AnimationType::Strawberry, "strawberry%d.png", 24, 0.03f},
    {AnimationType::Star, "star%d.png", 4, 0.1f},
};

// Every row, in the order the catalogue builds them.
std::vector<const AnimationFrames*> allRows() {
    // The rows are pointed to, not copied, and used after this returns, so enemyKinds() has to
    // refer to storage that outlives the call.
    std::vector<const AnimationFrames*> rows;
    for (const AnimationFrames& row : kHeroRows) {
        rows.push_back(&row);
    }
    for (const EnemyKind& kind : enemyKinds()) {
        rows.push_back(&kind.animation);
    }
    for (const AnimationFrames& row : kMapRows) {
        rows.push_back(&row);
    }
    return rows;
}

const AnimationFrames* rowOf(AnimationType type) {
    // The vector is gone after the return, but the result points at the table row itself. With two
    // rows of one type, the first wins.
    for (const AnimationFrames* row : allRows()) {
        if (row->type == type) {
            return row;
        }
    }
    return nullptr;
}

std::vector<AnimationType> typesOf(const std::vector<const AnimationFrames*>& rows) {
    std::vector<AnimationType> types;
    for (const AnimationFrames* row : rows) {
        types.push_back(row->type);
    }
    return types;
}

} // namespace

AnimationUtil* AnimationUtil::m_pAnimationUtil = nullptr;

AnimationUtil::AnimationUtil() : m_vecAnimationType(typesOf(allRows())) {}

AnimationUtil* AnimationUtil::getAnimationInstance() {
    if (!m_pAnimationUtil) {
        m_pAnimationUtil = new AnimationUtil();
    }
    return m_pAnimationUtil;
}

std::string AnimationUtil::keyOf(AnimationType type) {
    char key[16];
    std::snprintf(key, sizeof key, "%d", static_cast<int>(type));
    return key;
}

void AnimationUtil::addAllAnimationCache() {
    addAnimationCache(m_vecAnimationType);
}

void AnimationUtil::addAnimationCache(std::vector<AnimationType> types) {
    for (AnimationType type : types) {
        engine::AnimationCache::instance().addAnimation(createAnimation(type), keyOf(type));
    }
}

engine::Animation* AnimationUtil::createAnimation(AnimationType type) {
    const AnimationFrames* row = rowOf(type);
    if (!row) {
        return nullptr;
    }
    std::vector<engine::SpriteFrame*> frames;
    char name[100];
    // Numbers start at 1: Run takes run1.png to run4.png and lasts 4 x 0.15 = 0.6 seconds.
    for (int n = 1; n <= row->frames; ++n) {
        std::snprintf(name, sizeof name, row->pattern, n);
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
        if (!frame) {
            // A hole in the sheets: leave the frame out rather than hand on an empty entry.
            engine::log("AnimationUtil: frame %s is not in the sprite-frame cache", name);
            // Each frame left out also shortens the animation by one delay: Star without one of
            // its four lasts 0.3 seconds, not 0.4.
            continue;
        }
        frames.push_back(frame);
    }
    return engine::Animation::create(frames, row->delay, 1);
}

engine::Animation* AnimationUtil::getAnimation(AnimationType type) {
    return engine::AnimationCache::instance().getAnimation(keyOf(type));
}

engine::Animate* AnimationUtil::createAnimate(AnimationType type) {
    engine::Animation* animation = getAnimation(type);
    return animation ? engine::Animate::create(animation) : nullptr;
}
