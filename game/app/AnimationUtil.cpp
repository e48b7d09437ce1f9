/*
 * Builds frame animations from a fixed table and stores them in the engine's AnimationCache. The
 * sprite sheets must be in the SpriteFrameCache before addAllAnimationCache runs, and that call
 * must come before createAnimate, which only looks in the cache and returns nullptr when nothing
 * is there.
 */
#include "game/app/AnimationUtil.h"

#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>

namespace {

struct AnimationRow {
    AnimationType type;
    const char* pattern;
    int frames;
    float delay;
};

constexpr AnimationRow kRows[] = {
    {AnimationType::Run, "run%d.png", 4, 0.15f},
    {AnimationType::Mouse, "mouse%d.png", 6, 0.1f},
    {AnimationType::Crab, "crab%d.png", 9, 0.1f},
    {AnimationType::Bird, "bird%d.png", 8, 0.1f},
    {AnimationType::Spikey, "spikey%d.png", 8, 0.1f},
    {AnimationType::Water, "water%d.png", 5, 0.2f},
    {AnimationType::GoldBlock, "glod_block%d.png", 10, 0.1f},
    {AnimationType::Strawberry, "strawberry%d.png", 24, 0.03f},
    {AnimationType::Star, "star%d.png", 4, 0.1f},
};

const AnimationRow* rowOf(AnimationType type) {
    for (const AnimationRow& row : kRows) {
        if (row.type == type) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

AnimationUtil* AnimationUtil::m_pAnimationUtil = nullptr;

// Every type listed here needs a row in kRows, since createAnimation returns nullptr without one.
AnimationUtil::AnimationUtil()
    : m_vecAnimationType{AnimationType::Run,   AnimationType::Mouse,      AnimationType::Crab,
                         AnimationType::Bird,  AnimationType::Spikey,     AnimationType::GoldBlock,
                         AnimationType::Water, AnimationType::Strawberry, AnimationType::Star} {}

AnimationUtil* AnimationUtil::getAnimationInstance() {
    if (!m_pAnimationUtil) {
        m_pAnimationUtil = new AnimationUtil();
    }
    return m_pAnimationUtil;
}

// The key is the enum's number as text, so Water is stored under "7"; renumbering the enum changes
// the keys.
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
    const AnimationRow* row = rowOf(type);
    if (!row) {
        return nullptr;
    }
    std::vector<engine::SpriteFrame*> frames;
    char name[100];
    // Frame names count from 1: Run uses run1.png to run4.png.
    for (int n = 1; n <= row->frames; ++n) {
        std::snprintf(name, sizeof name, row->pattern, n);
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
        if (!frame) {
            // A hole in the sheets: leave the frame out rather than hand on an empty entry.
            engine::log("AnimationUtil: frame %s is not in the sprite-frame cache", name);
            continue;
        }
        frames.push_back(frame);
    }
    // Skipped frames shorten the animation: Mouse with one of its 6 frames absent plays 5, lasting
    // 0.5 instead of 0.6. The last argument makes it play once.
    return engine::Animation::create(frames, row->delay, 1);
}

engine::Animation* AnimationUtil::getAnimation(AnimationType type) {
    return engine::AnimationCache::instance().getAnimation(keyOf(type));
}

engine::Animate* AnimationUtil::createAnimate(AnimationType type) {
    engine::Animation* animation = getAnimation(type);
    // Each call makes a new action, while the animation behind it is shared through the cache.
    return animation ? engine::Animate::create(animation) : nullptr;
}
