/*
 * Follows the hornet's timed flight, which goes out and back and ignores walls, pausing and the
 * window. Most cases take the hornet the map makes from its marker, step whole frames at 60 a
 * second and compare its place with the distance due by then. The flight runs on the hornet itself
 * and the wing beat on its sprite, so the two are counted separately.
 */
#include "tests/game/fixtures/MapFixture.h"

#include "game/enemies/EnemyHornet.h"

using engine::Vec2;

namespace {

class HornetTest : public mapfixture::MapTest {};

// A hornet marker at (12, 2) flies from (768, 128); a wall stands across its path at column 8.
const std::vector<std::string> kLand = {"H.......#...........", "........#...........",
                                        "........#...F.......", "####################"};

// Expects the hornet to be the first enemy: at(0) throws on an empty array, and another kind gives
// null. The map keeps ownership.
EnemyHornet* hornetOf(MapView* map) {
    return dynamic_cast<EnemyHornet*>(map->m_pEnemyArray.at(0).get());
}

TEST_F(HornetTest, FliesFiveHundredLeftInTwoSecondsAndIsBackInFour) {
    MapView* map = load(kLand);
    ASSERT_NE(map, nullptr);
    EnemyHornet* hornet = hornetOf(map);
    EXPECT_EQ(hornet->position(), Vec2(768, 128));
    EXPECT_EQ(hornet->m_enemySize, engine::Size(100, 80));
    EXPECT_EQ(hornet->anchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(hornet->getEnemyState(), EnemyState::Active);
    // Half of the 500 in one second: 768 - 250 = 518, which lies inside the wall's 512 to 576.
    step(60);
    EXPECT_NEAR(hornet->position().x, 518, 1e-3); // through the wall
    EXPECT_FALSE(hornet->m_pEnemySprite->isFlippedX());
    step(60);
    EXPECT_EQ(hornet->position(), Vec2(268, 128));
    EXPECT_TRUE(hornet->m_pEnemySprite->isFlippedX()); // facing right on the way back
    step(120);
    EXPECT_EQ(hornet->position(), Vec2(768, 128));
    EXPECT_FALSE(hornet->m_pEnemySprite->isFlippedX());
    EXPECT_EQ(hornet->m_pEnemySprite->numberOfRunningActions(), 1u); // the wing beat
}

TEST_F(HornetTest, KeepsFlyingWhileTheMapIsPausedAndOutOfTheWindow) {
    MapView* map = load(kLand);
    ASSERT_NE(map, nullptr);
    EnemyHornet* hornet = hornetOf(map);
    map->pauseGameMap();
    GameScene::m_fMapMaxH = 5000; // scrolled far past it
    // Half a second at 250 a second is 125, the same as without a pause. The 90 frames after
    // resuming complete the two seconds, so no time was lost or added.
    step(30);
    EXPECT_NEAR(hornet->position().x, 768 - 125, 1e-3);
    EXPECT_EQ(hornet->getEnemyState(), EnemyState::Active);
    map->resumeGameMap(); // not launched again: still one flight
    step(90);
    EXPECT_EQ(hornet->position(), Vec2(268, 128));
    EXPECT_EQ(hornet->numberOfRunningActions(), 1u);
}

TEST_F(HornetTest, ATouchLeavesItFlyingAndActiveFromItsNextFrame) {
    MapView* map = load(kLand);
    ASSERT_NE(map, nullptr);
    EnemyHornet* hornet = hornetOf(map);
    hero()->setPosition(hornet->position() + Vec2(0, 70));
    hero()->setHeroState(HeroDirection::FallLeft);
    step(1);
    EXPECT_EQ(DataUtil::iCurrentBlood, 2);
    EXPECT_EQ(hornet->getEnemyState(), EnemyState::Dead);
    // Moves the hero clear, so the next frame finds no contact that would mark the hornet Dead
    // again.
    hero()->setPosition(Vec2(100, 300));
    step(1);
    EXPECT_EQ(hornet->getEnemyState(), EnemyState::Active);
    EXPECT_TRUE(hornet->isVisible());
    // Two frames of flight, 2 * 250 / 60 or about 8.33: the frame of the touch counted too.
    EXPECT_NEAR(hornet->position().x, 768 - 500.0f / 60, 1e-3);
}

TEST_F(HornetTest, WithNoDistanceItStaysAndTurnsEveryTwoSeconds) {
    MapView* map = load(kLand);
    ASSERT_NE(map, nullptr);
    // A distance of 0 still runs both legs, so the flips come on time without any movement.
    EnemyHornet* hornet = spawn(map, EnemyHornet::create(0), Vec2(400, 200));
    step(120);
    EXPECT_EQ(hornet->position(), Vec2(400, 200));
    EXPECT_TRUE(hornet->m_pEnemySprite->isFlippedX());
    step(120);
    EXPECT_FALSE(hornet->m_pEnemySprite->isFlippedX());
}

} // namespace
