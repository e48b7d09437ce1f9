/*
 * Checks walking enemies frame by frame on small text maps, where a character is a 64-unit cell,
 * the top row comes first and an optional second layer holds water. A test takes the walker a map
 * marker created, or spawns one at a chosen point, steps a set number of frames and compares
 * position, speed, direction, ground count and state with values worked out by hand. The step
 * counts are tied to speed and start position, which fix the frame in which a side crosses a cell
 * border. Snail and crab are 100 wide, so their sides lie 50 from the position.
 */
#include "tests/game/fixtures/MapFixture.h"

#include "game/enemies/EnemyCrab.h"
#include "game/enemies/EnemyHedgehog.h"
#include "game/enemies/EnemySnail.h"

using engine::Vec2;

namespace {

class WalkerTest : public mapfixture::MapTest {
protected:
    // Returns the first enemy the map built from its markers. The cast gives null when that enemy
    // is not a walker, so the walker's marker has to yield the first entry.
    EnemyWalker* first(MapView* map) {
        return dynamic_cast<EnemyWalker*>(map->m_pEnemyArray.at(0).get());
    }
};

TEST_F(WalkerTest, KindsDifferInSpeedSizeAnchorAndArt) {
    struct Kind {
        EnemyWalker* walker;
        float speedX;
        engine::Size size;
        Vec2 anchor;
        // Standing frames already credited at creation. The crab's 2 let it turn at a ledge in its
        // very first frame, while a kind that starts at 0 has to stand first.
        int groundCount;
        const char* body;
        const char* dead; // nullptr: none
    };
    const Kind kinds[] = {
        {EnemySnail::create(), -3.3f, {100, 60}, {0.5f, 0}, 0, "mouse1.png", "mouse1.png"},
        {EnemyCrab::create(), -0.8f, {100, 60}, {0.5f, 0}, 2, "crab1.png", "crabdead.png"},
        {EnemyHedgehog::create(), -1.0f, {140, 80}, {0.6f, 0.3f}, 0, "spikey1.png", nullptr},
    };
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    for (const Kind& k : kinds) {
        EXPECT_FLOAT_EQ(k.walker->m_fSpeedX, k.speedX) << k.body;
        EXPECT_EQ(k.walker->m_enemySize, k.size) << k.body;
        EXPECT_EQ(k.walker->contentSize(), k.size) << k.body;
        EXPECT_EQ(k.walker->anchorPoint(), k.anchor) << k.body;
        EXPECT_EQ(k.walker->m_iGroundCount, k.groundCount) << k.body;
        EXPECT_EQ(k.walker->getEnemyState(), EnemyState::Waiting) << k.body;
        EXPECT_EQ(k.walker->getEnemyType(), kEnemyTypeDefault) << k.body;
        EXPECT_EQ(k.walker->m_pEnemySprite->spriteFrame(), frames.getSpriteFrameByName(k.body));
        EXPECT_EQ(k.walker->m_pEnemySprite->anchorPoint(), Vec2(0, 0)) << k.body;
        // This compares pointers, so it holds because the cache hands out the same frame object
        // for the same name. The snail's dead frame is its walking frame.
        EXPECT_EQ(k.walker->m_pDeadFrame.get(),
                  k.dead ? frames.getSpriteFrameByName(k.dead) : nullptr)
            << k.body;
    }
    // The hedgehog's drawn body reaches 84 left of and 24 below its position.
    kinds[2].walker->setPosition(Vec2(300, 64));
    // The box starts at 300 - 0.6 * 140 = 216 and 64 - 0.3 * 80 = 40.
    EXPECT_EQ(kinds[2].walker->boundingBox().origin, Vec2(216, 40));
}

TEST_F(WalkerTest, ASnailWalksLeftAtItsSpeedOnTheGround) {
    MapView* map = load({"H.........", "..........", "..........", ".....S....", "##########"});
    ASSERT_NE(map, nullptr);
    EnemyWalker* snail = first(map);
    step(1);
    EXPECT_EQ(snail->getEnemyState(), EnemyState::Active);
    EXPECT_NEAR(snail->position().x, 320 - 3.3f, 1e-4);
    EXPECT_EQ(snail->position().y, 64);
    EXPECT_TRUE(snail->m_bOnGround);
    EXPECT_TRUE(snail->m_pEnemySprite->isFlippedX()); // art faces right
    EXPECT_EQ(snail->m_pEnemySprite->numberOfRunningActions(), 1u);
    step(9);
    EXPECT_NEAR(snail->position().x, 320 - 33, 1e-3);
    // Standing adds one per frame, and the count goes on growing past the 2 that a turn at a ledge
    // needs.
    EXPECT_EQ(snail->m_iGroundCount, 10);
}

TEST_F(WalkerTest, ASnailDroppedInTheAirFallsFasterEachFrameUntilItLands) {
    MapView* map = load({"H....S....", "..........", "..........", "..........", "##########"});
    ASSERT_NE(map, nullptr);
    EnemyWalker* snail = first(map);
    for (int frame = 1; frame <= 3; ++frame) {
        step(1);
        // Gravity adds 0.3 to the downward speed per frame, so frame 3 ends at -0.9.
        EXPECT_NEAR(snail->m_fSpeedY, -0.3f * frame, 1e-5) << frame;
    }
    step(60);
    EXPECT_EQ(snail->position().y, 64);
    EXPECT_EQ(snail->m_fSpeedY, 0);
    // Direction 0 is left. In 63 frames the snail covers 63 * 3.3 = 207.9, to about x = 112, so it
    // has not yet met the map's left edge and has had no reason to turn.
    EXPECT_EQ(snail->m_iDirection, 0);
}

TEST_F(WalkerTest, ASnailThatHasStoodOnAPlatformTurnsAtItsEnds) {
    // A platform over cells 2 to 4 of row 3, its top at y = 192.
    MapView* map =
        load({"H.........", "..........", "...S......", "..###.....", "..........", "##########"});
    ASSERT_NE(map, nullptr);
    EnemyWalker* snail = first(map);
    step(5); // the leading corner passes x = 128
    // The left side starts at 192 - 50 = 142. After four frames it is at 128.8, still over the
    // platform, and after the fifth at 125.5. That frame completes its move to the left before the
    // speed flips, hence x = 175.5 below.
    EXPECT_EQ(snail->m_iDirection, 1);
    EXPECT_NEAR(snail->m_fSpeedX, 3.3f, 1e-5);
    EXPECT_NEAR(snail->position().x, 192 - 5 * 3.3f, 1e-3);
    // The turn clears the count, so the snail has to stand again before it can turn at the next
    // ledge.
    EXPECT_EQ(snail->m_iGroundCount, 0);
    EXPECT_FALSE(snail->m_pEnemySprite->isFlippedX());
    step(1); // gravity applied once in the turn: a 0.3 dip, put back on the tile
    EXPECT_EQ(snail->position().y, 192);
    float lowest = 192;
    float left = 1000;
    float right = 0;
    // 300 frames at 3.3 cover 990 units, enough for several crossings of a platform 192 wide. The
    // start values of left and right lie outside the platform so that the first frame replaces
    // them.
    for (int frame = 0; frame < 300; ++frame) {
        step(1);
        lowest = std::min(lowest, snail->position().y);
        left = std::min(left, snail->position().x);
        right = std::max(right, snail->position().x);
    }
    // One frame of gravity dips the snail to 191.7; the extra 0.01 allows for float rounding. A
    // deeper dip would mean it had begun to fall at a turn.
    EXPECT_GE(lowest, 191.69f);
    EXPECT_GT(left, 128);
    EXPECT_LT(right, 320);
}

TEST_F(WalkerTest, WithoutTwoFramesOnGroundAWalkerGoesOverTheEdgeButACrabTurnsAtOnce) {
    MapView* map =
        load({"..S......H", "..........", "..........", "..###.....", "..........", "##########"});
    ASSERT_NE(map, nullptr);
    EnemyWalker* snail = first(map);
    // The crab's left side is at 150 - 50 = 100, off the platform that starts at 128, while its
    // middle is above it. With its starting count of 2 it turns in the first step.
    EnemyCrab* crab = spawn(map, EnemyCrab::create(), Vec2(150, 192));
    step(1);
    EXPECT_EQ(crab->m_iDirection, 1);
    EXPECT_FLOAT_EQ(crab->m_fSpeedX, 0.8f);
    // The snail falls past the platform, whose cells its leading corner never meets.
    step(120);
    EXPECT_EQ(snail->position().y, 64);
    EXPECT_EQ(snail->getEnemyState(), EnemyState::Active);
}

TEST_F(WalkerTest, AWalkerPastTheMapsLeftEdgeTurnsRightWithoutTestingItsRightSide) {
    // A wall just right of the walker, in the cell its right-side probe would meet.
    MapView* map = load({"H.........", "..........", "..........", ".#........", "##########"});
    ASSERT_NE(map, nullptr);
    // The left side starts at 6, is at 2.7 after one frame and at -0.6 after two, so the second
    // frame takes it off the map. The turn then puts the snail at 64 + 50 = 114, inside the wall
    // cell, which must not turn it back.
    EnemySnail* snail = spawn(map, EnemySnail::create(), Vec2(56, 64));
    step(2);
    EXPECT_EQ(snail->m_iDirection, 1);
    EXPECT_NEAR(snail->m_fSpeedX, 3.3f, 1e-5);
    EXPECT_EQ(snail->position().x, 114); // left side on the right edge of column 0
}

TEST_F(WalkerTest, WaterUnderAWalkersLeadingCornerKillsIt) {
    MapView* map = load({"H.........", "..........", "..........", ".....S....", "###.######"},
                        {"", "", "", "", "...~"});
    ASSERT_NE(map, nullptr);
    EnemyWalker* snail = first(map);
    // The water cell spans x = 192 to 256. The left side starts at 270 and is at 256.8 after four
    // frames and 253.5 after five.
    step(4);
    EXPECT_EQ(snail->getEnemyState(), EnemyState::Active);
    step(1); // the left corner is over the water cell, the middle still over ground
    EXPECT_LT(snail->position().x - 50, 256);
    EXPECT_GT(snail->position().x, 256);
    EXPECT_EQ(snail->getEnemyState(), EnemyState::Dead);
    EXPECT_FALSE(snail->isVisible());
    EXPECT_EQ(snail->m_pEnemySprite->numberOfRunningActions(), 0u);
    // A dead walker has to stay where it died, with neither walking nor gravity moving it.
    const Vec2 at = snail->position();
    step(10);
    EXPECT_EQ(snail->position(), at);
}

TEST_F(WalkerTest, WaterBesideAWalkerTurnsItLikeAWall) {
    MapView* map = load({"H.........", "..........", "..........", ".....S....", "##########"},
                        {"", "", "", "..~"});
    ASSERT_NE(map, nullptr);
    EnemyWalker* snail = first(map);
    // The left side goes from 270 to 194.1 in 23 frames and to 190.8 in the 24th, past the water
    // cell's right edge at 192. The turn then sets it back exactly onto that edge, so x = 192 +
    // 50.
    step(23);
    EXPECT_EQ(snail->m_iDirection, 0);
    step(1); // its left side reaches x = 192
    EXPECT_EQ(snail->m_iDirection, 1);
    EXPECT_EQ(snail->position().x, 242);
    EXPECT_EQ(snail->getEnemyState(), EnemyState::Active);
}

TEST_F(WalkerTest, AWalkerThatFallsOutOfTheMapKeepsFallingAndStaysActive) {
    MapView* map = load({"H....S....", "..........", "..........", ".........."});
    ASSERT_NE(map, nullptr);
    EnemyWalker* snail = first(map);
    step(120);
    EXPECT_LT(snail->position().y, -100);
    EXPECT_EQ(snail->getEnemyState(), EnemyState::Active);
    EXPECT_TRUE(snail->isVisible());
}

TEST_F(WalkerTest, AHedgehogHurtsAFallingHeroAndWalksOn) {
    MapView* map = load({"H.........", "..........", "..........", ".....E....", "##########"});
    ASSERT_NE(map, nullptr);
    EnemyWalker* hedgehog = first(map);
    step(2);
    // A falling hero just above the enemy is the pose of a stomp, which a hedgehog answers with a
    // hurt.
    hero()->setPosition(hedgehog->position() + Vec2(0, 70));
    hero()->setHeroState(HeroDirection::FallRight);
    EXPECT_EQ(hedgehog->checkCollisionWithHero(), kContactHurt);
    EXPECT_EQ(hedgehog->getEnemyState(), EnemyState::Dead); // until its next frame
    // The direct call above left the hedgehog Dead, so it is made Active by hand for the contest
    // in the next step.
    hedgehog->setEnemyState(EnemyState::Active);
    step(1); // the map's contest
    EXPECT_EQ(DataUtil::iCurrentBlood, 2);
    EXPECT_FALSE(DataUtil::bIsShowDialog); // no stomp bounce
    // Moves the hero out of reach so that the next frame shows the hedgehog walking without a new
    // contact.
    hero()->setPosition(Vec2(900, 300));
    const float x = hedgehog->position().x;
    step(1);
    EXPECT_EQ(hedgehog->getEnemyState(), EnemyState::Active);
    EXPECT_TRUE(hedgehog->isVisible());
    EXPECT_NEAR(hedgehog->position().x, x - 1.0f, 1e-4);
    EXPECT_FALSE(hedgehog->m_pEnemySprite->isFlippedX()); // art faces left
}

} // namespace
