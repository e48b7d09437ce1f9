/*
 * Checks the rules enemies share: when they wake, how they meet the hero, how they end and how
 * they turn at a wall. Enemies are put at chosen spots by hand, and states, poses and speeds are
 * often written straight into the fields, so one rule can be tested without playing up to it.
 * Contact and activation are called directly, while endings are followed frame by frame.
 * GameScene::m_fMapMaxH is shared static state that sets where the window stands, so cases that
 * depend on it assign it themselves.
 */
#include "tests/game/fixtures/MapFixture.h"

#include "game/enemies/EnemyCrab.h"
#include "game/enemies/EnemyHedgehog.h"
#include "game/enemies/EnemyHornet.h"
#include "game/enemies/EnemySnail.h"
#include "game/enemies/ItemTurn.h"

#include <functional>

using engine::Vec2;

namespace {

// Gives each test a flat map of 64-pixel tiles whose floor row has its top at y = 64, the height
// at which the walkers are placed. If loading fails, the ASSERT in SetUp keeps the test body from
// running.
class EnemyViewTest : public mapfixture::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        map_ = load({"H.........", "..........", "..........", "##########"});
        ASSERT_NE(map_, nullptr);
    }
    MapView* map_ = nullptr;
};

TEST_F(EnemyViewTest, BecomesActiveOnceItsExtentReachesIntoTheWindow) {
    struct Case {
        float scrolled;
        float x;
        bool active;
    };
    // The window spans 960 from the scrolled distance, and touching counts as inside. A snail
    // reaches 50 to either side of its x: 950 + 50 = 1000 meets the left edge, and 2010 - 50 =
    // 1960 meets the right. Half a pixel further out it stays waiting.
    const Case cases[] = {
        {1000, 950, true},     // right side on the window's left edge
        {1000, 949.5f, false}, //
        {1000, 2010, true},    // left side on the window's right edge
        {1000, 2010.5f, false}, {0, 480, true},
    };
    for (const Case& c : cases) {
        GameScene::m_fMapMaxH = c.scrolled;
        EnemySnail* snail = EnemySnail::create(); // 100 wide
        snail->setPosition(Vec2(c.x, 64));
        // Called by hand on a snail that is in no map, so nothing but this check can change its
        // state.
        snail->checkState();
        EXPECT_EQ(snail->getEnemyState(), c.active ? EnemyState::Active : EnemyState::Waiting)
            << c.scrolled << " " << c.x;
        // Once active it stays so out of the window.
        GameScene::m_fMapMaxH = c.scrolled + 5000;
        snail->checkState();
        EXPECT_EQ(snail->getEnemyState() == EnemyState::Active, c.active);
    }
}

TEST_F(EnemyViewTest, StandardContactTestUsesTheExactBoxOffsetsWithTouchingEdgesMeeting) {
    // A snail (100 x 60) at (300, 64) against the 64 x 100 hero.
    EnemySnail* snail = spawn(map_, EnemySnail::create(), Vec2(300, 64));
    const HeroDirection falling = HeroDirection::FallRight;
    const HeroDirection rising = HeroDirection::JumpRight;
    const HeroDirection standing = HeroDirection::StandLeft;
    struct Case {
        HeroDirection pose;
        Vec2 hero;
        int contact;
    };
    // Pairs half a pixel apart pin each edge as inclusive. The reach is not symmetric: bodies meet
    // from 82 left of the enemy to 62 right of it, feet and head from 77 left to 57 right. At y =
    // 134 the bodies are too far apart to touch, so there the pose alone decides between a stomp
    // and nothing.
    const Case cases[] = {
        {falling, {300, 134}, kContactStomp}, // feet in the head box only
        {HeroDirection::FallLeft, {300, 134}, kContactStomp},
        {rising, {300, 134}, kContactNone},   // rising never stomps
        {falling, {300, 140}, kContactStomp}, // feet on the head box's top
        {falling, {300, 140.5f}, kContactNone},
        {rising, {300, 117}, kContactHurt},  // bodies share an edge
        {standing, {218, 64}, kContactHurt}, // hero body's right edge on the enemy's left
        {standing, {217.5f, 64}, kContactNone},
        {standing, {362, 64}, kContactHurt}, // hero body's left edge on the enemy's right
        {standing, {362.5f, 64}, kContactNone},
        {falling, {223, 124}, kContactStomp}, // feet box's right edge on the head's left
        {falling, {222.5f, 124}, kContactNone},
        {falling, {357, 124}, kContactStomp}, // feet box's left edge on the head's right
        {falling, {357.5f, 124}, kContactNone},
    };
    for (const Case& c : cases) {
        hero()->m_heroState = c.pose;
        hero()->setPosition(c.hero);
        EXPECT_EQ(snail->checkCollisionWithHero(), c.contact)
            << static_cast<int>(c.pose) << " at " << c.hero.x << "," << c.hero.y;
    }
}

// Uses the same falling pose and position that count as a stomp on the snail.
TEST_F(EnemyViewTest, BodyOnlyKindsReportContactFromAboveAsAHurt) {
    const std::function<EnemyView*()> kinds[] = {
        [] { return EnemyHedgehog::create(); },
        [] { return EnemyHornet::create(500); },
    };
    for (const auto& make : kinds) {
        EnemyView* enemy = spawn(map_, make(), Vec2(300, 64));
        enemy->m_enemyState = EnemyState::Active;
        hero()->m_heroState = HeroDirection::FallRight;
        hero()->setPosition(Vec2(300, 134));
        EXPECT_EQ(enemy->checkCollisionWithHero(), kContactHurt);
        // The contact marks the enemy Dead but leaves it on screen, unlike setEnemyState(Dead),
        // which also hides a snail.
        EXPECT_EQ(enemy->getEnemyState(), EnemyState::Dead);
        EXPECT_TRUE(enemy->isVisible());
        hero()->setPosition(Vec2(700, 134));
        // The contact above left the state at Dead, so it is set back to show that a miss changes
        // nothing.
        enemy->m_enemyState = EnemyState::Active;
        EXPECT_EQ(enemy->checkCollisionWithHero(), kContactNone);
        EXPECT_EQ(enemy->getEnemyState(), EnemyState::Active);
        enemy->setEnemyState(EnemyState::Dead);
    }
}

TEST_F(EnemyViewTest, StompedEnemiesShowTheirEndAndHide) {
    struct Case {
        const char* name;
        std::function<EnemyView*()> make;
        int framesVisible; // before the hiding frame
        float drop;
        const char* frame; // shown after the stomp; nullptr: unchanged
    };
    // The hiding frame comes one after framesVisible: frame 120 for the snail, 30 for the crab and
    // 18 for the base ending, or 2, 0.5 and 0.3 seconds. Only the snail falls while it waits.
    const Case cases[] = {
        {"snail", [] { return EnemySnail::create(); }, 119, 500, "mouse1.png"},
        {"crab", [] { return EnemyCrab::create(); }, 29, 0, "crabdead.png"},
        {"base", [] { return EnemyHedgehog::create(); }, 17, 0, nullptr},
    };
    for (const Case& c : cases) {
        EnemyView* enemy = spawn(map_, c.make(), Vec2(300, 64));
        step(3);
        enemy->m_pEnemySprite->setSpriteFrame("mouse2.png"); // a walk frame, to see the change
        // Taken after the walking frames, so the drop is measured from where the enemy was killed.
        const Vec2 at = enemy->position();
        enemy->forKilledByHero();
        EXPECT_EQ(enemy->getEnemyState(), EnemyState::Dead) << c.name;
        EXPECT_EQ(enemy->m_pEnemySprite->numberOfRunningActions(), 0u) << c.name;
        EXPECT_EQ(enemy->m_pEnemySprite->spriteFrame(),
                  engine::SpriteFrameCache::instance().getSpriteFrameByName(c.frame ? c.frame
                                                                                    : "mouse2.png"))
            << c.name;
        step(c.framesVisible);
        EXPECT_TRUE(enemy->isVisible()) << c.name;
        step(1);
        EXPECT_FALSE(enemy->isVisible()) << c.name;
        EXPECT_NEAR(enemy->position().y, at.y - c.drop, 1e-3) << c.name;
        EXPECT_EQ(enemy->position().x, at.x) << c.name;
    }
}

TEST_F(EnemyViewTest, OnlyDeadStopsAndHides) {
    EnemySnail* snail = spawn(map_, EnemySnail::create(), Vec2(300, 64));
    step(1);
    for (EnemyState s : {EnemyState::Waiting, EnemyState::Active}) {
        snail->setEnemyState(s);
        EXPECT_EQ(snail->getEnemyState(), s);
        EXPECT_TRUE(snail->isVisible());
        EXPECT_EQ(snail->m_pEnemySprite->numberOfRunningActions(), 1u);
    }
    snail->setEnemyState(EnemyState::Dead);
    EXPECT_FALSE(snail->isVisible());
    EXPECT_EQ(snail->m_pEnemySprite->numberOfRunningActions(), 0u);
    const Vec2 at = snail->position();
    // Puts the window over the snail again, where a waiting one would wake. The dead one must
    // neither move nor change state.
    GameScene::m_fMapMaxH = 0;
    step(5);
    EXPECT_EQ(snail->position(), at);
    EXPECT_EQ(snail->getEnemyState(), EnemyState::Dead); // no activation check any more
}

TEST_F(EnemyViewTest, BaseSideProbeTurnsBackAtHalfSpeed) {
    // A wall at column 5 of the walking row, the enemy's right side 1 inside it.
    MapView* map = load({"H.........", "..........", ".....#....", "##########"});
    ASSERT_NE(map, nullptr);
    EnemySnail* snail = spawn(map, EnemySnail::create(), Vec2(271, 64));
    snail->m_fSpeedX = 3;
    // Called through EnemyView, so the name is looked up in the base class and not in EnemySnail.
    static_cast<EnemyView*>(snail)->enemyCollistionH();
    // The right side is at 271 + 50 = 321 and the wall starts at 5 * 64 = 320, so the enemy is
    // moved back by 1. Its speed of 3 is reversed and halved to -1.5.
    EXPECT_EQ(snail->position(), Vec2(270, 64));
    EXPECT_FLOAT_EQ(snail->m_fSpeedX, -1.5f);
}

} // namespace
