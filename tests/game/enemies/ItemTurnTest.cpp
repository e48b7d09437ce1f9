#include "tests/game/fixtures/MapFixture.h"

#include "game/enemies/ItemTurn.h"

using engine::Vec2;

namespace {

class ItemTurnTest : public mapfixture::MapTest {};

TEST_F(ItemTurnTest, SlidesRightAndTurnsAtAWallKeepingItsSpeed) {
    // Walls at columns 3 and 8 of the row above the ground.
    MapView* map = load({"H.........", "..........", "..........", "...#....#.", "##########"});
    ASSERT_NE(map, nullptr);
    ItemTurn* heart = spawn(map, ItemTurn::create(), Vec2(400, 64));
    EXPECT_EQ(heart->m_enemySize, engine::Size(60, 60));
    EXPECT_EQ(heart->getEnemyType(), kEnemyTypeDefault);
    step(1);
    EXPECT_EQ(heart->getEnemyState(), EnemyState::Active);
    EXPECT_NEAR(heart->position().x, 401.3f, 1e-4);
    EXPECT_EQ(heart->position().y, 64);
    // Its right side passes x = 512 in frame 64.
    step(62);
    EXPECT_GT(heart->m_fSpeedX, 0);
    step(1);
    EXPECT_EQ(heart->position().x, 482);
    EXPECT_NEAR(heart->m_fSpeedX, -1.3f, 1e-5);
    EXPECT_TRUE(heart->m_pEnemySprite->isFlippedX());
    // Back left, its left side passes x = 256 in the 151st frame.
    step(150);
    EXPECT_LT(heart->m_fSpeedX, 0);
    step(1);
    EXPECT_EQ(heart->position().x, 286);
    EXPECT_NEAR(heart->m_fSpeedX, 1.3f, 1e-5);
    EXPECT_EQ(heart->m_iDirection, 1);
    EXPECT_FALSE(heart->m_pEnemySprite->isFlippedX());
}

TEST_F(ItemTurnTest, FallsOffALedgeAndLandsOnTheNextTile) {
    // A platform over columns 2 to 4, top at y = 192; the ground top at 64.
    MapView* map =
        load({"H.........", "..........", "..........", "..###.....", "..........", "##########"});
    ASSERT_NE(map, nullptr);
    ItemTurn* heart = spawn(map, ItemTurn::create(), Vec2(300, 192));
    // The middle passes x = 320 in frame 16; from then on it falls ever faster.
    step(16);
    EXPECT_EQ(heart->position().y, 192);
    EXPECT_NEAR(heart->m_fSpeedY, -0.3f, 1e-5);
    step(1);
    EXPECT_NEAR(heart->m_fSpeedY, -0.6f, 1e-5);
    EXPECT_NEAR(heart->position().y, 191.7f, 1e-4);
    step(60);
    EXPECT_EQ(heart->position().y, 64);
    EXPECT_EQ(heart->getEnemyState(), EnemyState::Active);
    EXPECT_GT(heart->m_fSpeedX, 0);
}

TEST_F(ItemTurnTest, LeavesPlayBelowTheMapOrInWater) {
    MapView* map =
        load({"H.........", "..........", "..........", ".........."}, {"", "", "", "......~~~~"});
    ASSERT_NE(map, nullptr);
    ItemTurn* falling = spawn(map, ItemTurn::create(), Vec2(100, 60));
    ItemTurn* wet = spawn(map, ItemTurn::create(), Vec2(500, 60));
    step(1);
    EXPECT_EQ(wet->getEnemyState(), EnemyState::Dead);
    EXPECT_FALSE(wet->isVisible());
    EXPECT_EQ(falling->getEnemyState(), EnemyState::Active);
    step(19); // 60 - 0.15 * n * (n - 1) drops below 0 at n = 21
    EXPECT_EQ(falling->getEnemyState(), EnemyState::Active);
    step(1);
    EXPECT_LT(falling->position().y, 0);
    EXPECT_EQ(falling->getEnemyState(), EnemyState::Dead);
    EXPECT_FALSE(falling->isVisible());
}

TEST_F(ItemTurnTest, InTheAirItPassesWallsUntilItStandsAgain) {
    MapView* map = load({"H.........", "..........", "....#.....", "....#.....", "##########"});
    ASSERT_NE(map, nullptr);
    ItemTurn* heart = spawn(map, ItemTurn::create(), Vec2(200, 190));
    step(25);
    EXPECT_GT(heart->position().x, 226); // its right side is inside the wall's column
    EXPECT_GT(heart->m_fSpeedX, 0);
    step(10); // landed, it meets the wall
    EXPECT_EQ(heart->position().y, 64);
    EXPECT_LT(heart->m_fSpeedX, 0);
}

} // namespace
