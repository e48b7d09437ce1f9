/*
 * Checks how the hero looks and reacts by calling its methods directly, without scripted input.
 * SetUp lets a level run until the hero has landed and then stops the level's own update, so that
 * further steps advance just the actions the hero has started. The picture, mirroring and run
 * animation belong to the inner sprite, while hops, blinking and visibility belong to the hero
 * node. Durations are counted in frames, 60 to the second.
 */
#include "tests/game/fixtures/LevelFixture.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

class HeroViewTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        startLevel({
            "........",
            "........",
            "........",
            ".H......",
            "########",
        });
        // The landing needs the level's update, so these steps have to come before it is
        // unscheduled.
        step(30);
        // Keep the level's own step out of these tests: only the hero's actions run.
        level()->unscheduleUpdate();
    }
    static engine::Sprite* body() { return hero()->m_pHeroSprite; }
};

TEST_F(HeroViewTest, PosesShowTheirFrameFacingAndMirror) {
    const struct {
        HeroDirection pose;
        const char* frame; // nullptr for the run animation
        bool faceRight;
    } cases[] = {
        {HeroDirection::JumpLeft, "jump1.png", false},
        {HeroDirection::JumpRight, "jump1.png", true},
        {HeroDirection::FallLeft, "jump2.png", false},
        {HeroDirection::FallRight, "jump2.png", true},
        {HeroDirection::StandLeft, "run1.png", false},
        {HeroDirection::StandRight, "run1.png", true},
        {HeroDirection::RunLeft, nullptr, false},
        {HeroDirection::RunRight, nullptr, true},
    };
    // The order matters: setting the pose the hero already has does nothing, so each case differs
    // from the one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pose));
        hero()->setHeroState(c.pose);
        EXPECT_EQ(hero()->getHeroState(), c.pose);
        EXPECT_EQ(hero()->m_bIsFaceRight, c.faceRight);
        EXPECT_EQ(body()->isFlippedX(), !c.faceRight);
        if (c.frame) {
            EXPECT_EQ(body()->spriteFrame(),
                      engine::SpriteFrameCache::instance().getSpriteFrameByName(c.frame));
            // A still pose has to end a running animation, or the animation would replace the
            // frame just set.
            EXPECT_EQ(body()->numberOfRunningActions(), 0u);
        } else {
            // Going from RunLeft to RunRight must replace the animation, not add a second one.
            EXPECT_EQ(body()->numberOfRunningActions(), 1u);
        }
    }
}

TEST_F(HeroViewTest, TheSamePoseAgainDoesNotRestartTheRun) {
    hero()->setHeroState(HeroDirection::RunRight);
    step(5);
    const engine::SpriteFrame* shown = body()->spriteFrame();
    hero()->setHeroState(HeroDirection::RunRight);
    // Five frames in, a restart would put the animation back to its beginning, and a second copy
    // would raise the action count.
    EXPECT_EQ(body()->spriteFrame(), shown);
    EXPECT_EQ(body()->numberOfRunningActions(), 1u);
}

TEST_F(HeroViewTest, DeadHopsAndFallsAndIgnoresEveryLaterPose) {
    const engine::Vec2 start = hero()->position();
    hero()->setHeroState(HeroDirection::Dead);
    EXPECT_EQ(body()->spriteFrame(),
              engine::SpriteFrameCache::instance().getSpriteFrameByName("dead.png"));
    step(30);
    // The hop peaks 150 above the start after half a second.
    EXPECT_FLOAT_EQ(hero()->position().y, start.y + 150);
    hero()->setHeroState(HeroDirection::RunLeft);
    // Neither call may take effect: RunLeft would turn the hero round, and a second Dead would
    // start the hop again and spoil the final height.
    hero()->setHeroState(HeroDirection::Dead);
    EXPECT_EQ(hero()->getHeroState(), HeroDirection::Dead);
    EXPECT_TRUE(hero()->m_bIsFaceRight);
    step(120);
    // The fall covers 700 from the peak, which ends 550 below the start.
    EXPECT_FLOAT_EQ(hero()->position().y, start.y + 150 - 700);
}

TEST_F(HeroViewTest, AHurtCostsOneLifeAndGivesThreeSecondsOfBlinkingSafety) {
    // The level starts with one life, and losing the last one takes a different path, so this test
    // needs two.
    DataUtil::iCurrentBlood = 2;
    hero()->changeForGotEnemy();
    EXPECT_EQ(DataUtil::iCurrentBlood, 1);
    EXPECT_TRUE(hero()->getIsSafeTime());
    EXPECT_EQ(played("sound/losealife.mp3"), 1);
    step(1);
    EXPECT_FALSE(hero()->isVisible()); // the blink hides first
    hero()->changeForGotEnemy();       // within the safe time: costs nothing
    EXPECT_EQ(DataUtil::iCurrentBlood, 1);
    // Together with the step above this makes 179 frames; the safe time ends in the next one, the
    // 180th, which is three seconds.
    step(178);
    EXPECT_TRUE(hero()->getIsSafeTime());
    step();
    EXPECT_FALSE(hero()->getIsSafeTime());
    EXPECT_TRUE(hero()->isVisible());
}

TEST_F(HeroViewTest, TheLastLifeLostPlaysNothingAndStaysSafe) {
    hero()->changeForGotEnemy();
    EXPECT_EQ(DataUtil::iCurrentBlood, 0);
    EXPECT_EQ(played("sound/losealife.mp3"), 0);
    EXPECT_EQ(hero()->numberOfRunningActions(), 0u);
    // No action was started that could end the safe time, so it outlasts the usual 180 frames.
    step(300);
    EXPECT_TRUE(hero()->getIsSafeTime());
}

TEST_F(HeroViewTest, TheStompBounceSuspendsPlayForHalfASecond) {
    const engine::Vec2 start = hero()->position();
    hero()->killEnemy();
    EXPECT_TRUE(DataUtil::bIsShowDialog);
    step(15);
    // Halfway through its 30 frames the bounce is at its top, 50 up. It ends exactly where it
    // began, so a stomp leaves the hero's position unchanged.
    EXPECT_FLOAT_EQ(hero()->position().y, start.y + 50);
    EXPECT_TRUE(DataUtil::bIsShowDialog);
    step(15);
    EXPECT_FALSE(DataUtil::bIsShowDialog);
    EXPECT_EQ(hero()->position(), start);
}

TEST_F(HeroViewTest, AFreedHeroLeavesNoSingletonForALaterLevel) {
    engine::Director::instance().reset(); // the level goes, and its map and hero with it
    EXPECT_EQ(HeroView::getHeroInstance(), nullptr);
    // A later level on a map without a start marker has no hero to add, not the freed one.
    GameScene::setMapFile(writeMap({"....", "....", "####"}, "nohero.tmx"));
    GameScene::create();
    EXPECT_EQ(HeroView::getHeroInstance(), nullptr);
}

} // namespace
