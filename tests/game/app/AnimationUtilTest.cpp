/*
 * Checks that the game's animation catalogue builds one shared animation per type from named
 * sprite frames, and hands out a fresh action for each request. A single table gives the expected
 * frame names, counts and cycle times; the fixture registers its frames before each test, and the
 * tests compare what the catalogue builds against the same rows. The sprite frame and animation
 * caches are process-wide, so each test starts with no animations and must call
 * addAllAnimationCache() before getAnimation() or createAnimate() can return anything.
 */
#include "game/app/AnimationUtil.h"

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/enemies/EnemyKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Only a size is given, no image; the 8 by 8 rectangle that addFrame() uses lies inside it.
class FrameTexture : public engine::Texture {
public:
    FrameTexture() : Texture(64, 64) {}
};

struct Row {
    AnimationType type;
    // A printf format with one %d, filled with frame numbers that count from 1.
    const char* pattern;
    int frames;
    float cycle; // seconds for one run
};

// The cycle covers all frames together: Run's 4 frames in 0.6 s are 0.15 s each, Strawberry's 24
// in 0.72 s are 0.03 s each.
const Row kRows[] = {
    {AnimationType::Run, "run%d.png", 4, 0.6f},
    {AnimationType::Mouse, "mouse%d.png", 6, 0.6f},
    {AnimationType::Crab, "crab%d.png", 9, 0.9f},
    {AnimationType::Bird, "bird%d.png", 8, 0.8f},
    {AnimationType::Spikey, "spikey%d.png", 8, 0.8f},
    {AnimationType::Water, "water%d.png", 5, 1.0f},
    {AnimationType::GoldBlock, "glod_block%d.png", 10, 1.0f},
    {AnimationType::Strawberry, "strawberry%d.png", 24, 0.72f},
    {AnimationType::Star, "star%d.png", 4, 0.4f},
};

std::string frameName(const char* pattern, int n) {
    char name[100];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Every frame of the table registered as its own small frame; caches emptied after.
class AnimationUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().reset();
        engine::AnimationCache::instance().removeAll();
        // The fixture keeps this reference until the release() in TearDown().
        texture_ = new FrameTexture();
        for (const Row& row : kRows) {
            for (int n = 1; n <= row.frames; ++n) {
                addFrame(frameName(row.pattern, n));
            }
        }
    }
    void TearDown() override {
        // The scene, both caches and the pool let go of their sprites and frames first; the
        // texture under them is released last.
        engine::Director::instance().reset();
        engine::AnimationCache::instance().removeAll();
        engine::SpriteFrameCache::instance().removeAll();
        engine::AutoreleasePool::instance().drain();
        texture_->release();
    }
    // All frames share one texture and rectangle, so tests tell them apart by pointer, looked up
    // by name.
    void addFrame(const std::string& name) {
        engine::SpriteFrameCache::instance().addSpriteFrame(
            engine::SpriteFrame::create(texture_, engine::Rect(0, 0, 8, 8)), name);
    }
    AnimationUtil* util() { return AnimationUtil::getAnimationInstance(); }

    FrameTexture* texture_ = nullptr;
};

TEST_F(AnimationUtilTest, NothingIsHandedOutBeforeTheBuild) {
    // Run is 0 and Star is 10, so the range takes in one value beyond each end. The frames are
    // already registered here, so null means that nothing is built on demand.
    for (int value = -1; value <= 11; ++value) {
        EXPECT_EQ(util()->createAnimate(static_cast<AnimationType>(value)), nullptr) << value;
        EXPECT_EQ(util()->getAnimation(static_cast<AnimationType>(value)), nullptr) << value;
    }
}

TEST_F(AnimationUtilTest, BuildsEveryTypeUnderItsNumberWithItsFramesInOrder) {
    // The hero's run, the enemy table's kinds (the shipped ones first, in their order), then
    // the map's: a kind added to the table joins the catalogue after the shipped ones.
    std::vector<AnimationType> order{AnimationType::Run};
    for (const EnemyKind& kind : enemyKinds()) {
        order.push_back(kind.animation.type);
    }
    const std::vector<AnimationType> shipped{AnimationType::Mouse, AnimationType::Crab,
                                             AnimationType::Bird, AnimationType::Spikey};
    // std::equal below reads four entries after Run, so a shorter list must stop the test here.
    ASSERT_GE(order.size(), 1 + shipped.size());
    EXPECT_TRUE(std::equal(shipped.begin(), shipped.end(), order.begin() + 1));
    order.insert(order.end(), {AnimationType::GoldBlock, AnimationType::Water,
                               AnimationType::Strawberry, AnimationType::Star});
    EXPECT_EQ(util()->m_vecAnimationType, order);
    util()->addAllAnimationCache();
    for (const Row& row : kRows) {
        const std::string key = std::to_string(static_cast<int>(row.type));
        engine::Animation* animation = engine::AnimationCache::instance().getAnimation(key);
        ASSERT_NE(animation, nullptr) << row.pattern;
        EXPECT_EQ(util()->getAnimation(row.type), animation);
        ASSERT_EQ(animation->frames().size(), static_cast<std::size_t>(row.frames));
        for (int n = 1; n <= row.frames; ++n) {
            // Names count from 1 and the list from 0: "run1.png" must be at index 0. Comparing
            // pointers also catches right frames in the wrong order.
            EXPECT_EQ(animation->frames()[n - 1].get(),
                      engine::SpriteFrameCache::instance().getSpriteFrameByName(
                          frameName(row.pattern, n)))
                << row.pattern << " " << n;
        }
        EXPECT_EQ(animation->loops(), 1);
        EXPECT_NEAR(animation->duration(), row.cycle, 1e-5) << row.pattern;
    }
    EXPECT_NE(engine::AnimationCache::instance().getAnimation("10"), nullptr); // Star
    EXPECT_NE(engine::AnimationCache::instance().getAnimation("0"), nullptr);  // Run
    EXPECT_EQ(engine::AnimationCache::instance().getAnimation("5"), nullptr);
    EXPECT_EQ(engine::AnimationCache::instance().getAnimation("6"), nullptr);
}

TEST_F(AnimationUtilTest, ValuesWithoutFramesGiveNothing) {
    // With the catalogue built, null can only come from the value: 5 and 6 have no frames, 99 and
    // -1 lie outside the numbering.
    util()->addAllAnimationCache();
    for (int value : {5, 6, 99, -1}) {
        EXPECT_EQ(util()->createAnimation(static_cast<AnimationType>(value)), nullptr) << value;
        EXPECT_EQ(util()->createAnimate(static_cast<AnimationType>(value)), nullptr) << value;
    }
}

TEST_F(AnimationUtilTest, AMissingFrameIsReportedAndLeftOut) {
    // SetUp() registered all four star frames, so the cache is emptied and refilled without number
    // 3.
    engine::SpriteFrameCache::instance().removeAll();
    for (int n : {1, 2, 4}) {
        addFrame(frameName("star%d.png", n));
    }
    std::vector<std::string> logs;
    engine::LogSink previous =
        engine::setLogSink([&](const std::string& line) { logs.push_back(line); });
    engine::Animation* animation = util()->createAnimation(AnimationType::Star);
    // The sink writes to the local logs, so it is put back before any ASSERT can leave the test
    // early.
    engine::setLogSink(previous);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->frames().size(), 3u);
    for (const auto& frame : animation->frames()) {
        EXPECT_NE(frame.get(), nullptr);
    }
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs[0].find("star3.png"), std::string::npos);
}

TEST_F(AnimationUtilTest, EachRequestIsItsOwnActionOverOneSharedAnimation) {
    util()->addAllAnimationCache();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    engine::Sprite* a = engine::Sprite::createWithSpriteFrameName("water1.png");
    engine::Sprite* b = engine::Sprite::createWithSpriteFrameName("water1.png");
    scene->addChild(a);
    scene->addChild(b);
    engine::Animate* first = util()->createAnimate(AnimationType::Water);
    engine::Animate* second = util()->createAnimate(AnimationType::Water);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->animation(), second->animation());
    a->runAction(engine::RepeatForever::create(first));
    b->runAction(engine::RepeatForever::create(second));
    const auto frame = [](int n) {
        return engine::SpriteFrameCache::instance().getSpriteFrameByName(
            frameName("water%d.png", n));
    };
    // 0.2 s per frame: after 15 frames (0.25 s) both show the second frame.
    for (int i = 0; i < 15; ++i) {
        engine::Director::instance().mainLoop(1.0f / 60);
    }
    EXPECT_EQ(a->spriteFrame(), frame(2));
    EXPECT_EQ(b->spriteFrame(), frame(2));
    // Stopping one sprite must not disturb the other, though they share the animation. After 27
    // steps (0.45 s) b is in the third frame, which spans 0.4 to 0.6 s, while a keeps the frame it
    // stopped on.
    a->stopAllActions();
    for (int i = 0; i < 12; ++i) {
        engine::Director::instance().mainLoop(1.0f / 60);
    }
    EXPECT_EQ(a->spriteFrame(), frame(2));
    EXPECT_EQ(b->spriteFrame(), frame(3));
}

} // namespace
