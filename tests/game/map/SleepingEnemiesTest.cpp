#include "tests/game/fixtures/MapFixture.h"

#include "game/enemies/EnemyHornet.h"

using engine::Vec2;

namespace {

class SleepingEnemiesTest : public mapfixture::MapTest {};

// A hornet that never sleeps, to show where a sleeping one should be.
class WakefulHornet : public EnemyHornet {
public:
    explicit WakefulHornet(float flyDis) : EnemyHornet(flyDis) {}
    bool canSleep() const override { return false; }
};

// 60 columns: the window and its margins at the start reach column 23.
std::vector<std::string> longMap(int column, char enemy) {
    std::string row(60, '.');
    row[static_cast<std::size_t>(column)] = enemy;
    return {"H" + std::string(59, '.'), std::string(60, '.'), row, std::string(60, '#')};
}

TEST_F(SleepingEnemiesTest, AFarHornetSleepsHiddenAndWakesWhereItsFlightHasTakenIt) {
    MapView* map = load(longMap(50, 'F'));
    ASSERT_NE(map, nullptr);
    EnemyView* hornet = map->m_pEnemyArray.at(0).get();
    EnemyView* twin =
        spawn(map, engine::create<WakefulHornet>(500.0f), hornet->position()); // flies along
    step(1);
    ASSERT_TRUE(hornet->isAsleep());
    EXPECT_FALSE(hornet->isVisible());
    const Vec2 frozen = hornet->position();
    for (int i = 0; i < 300; ++i) { // more than a round
        step(1);
        ASSERT_EQ(hornet->position(), frozen) << i;                  // its flight waits...
        ASSERT_EQ(hornet->currentPosition(), twin->position()) << i; // ...but is known
    }
    GameScene::m_fMapMaxH = 2500; // the view comes near
    step(1);
    ASSERT_FALSE(hornet->isAsleep());
    EXPECT_TRUE(hornet->isVisible());
    for (int i = 0; i < 130; ++i) {
        ASSERT_EQ(hornet->position(), twin->position()) << i;
        ASSERT_EQ(hornet->m_pEnemySprite->isFlippedX(), twin->m_pEnemySprite->isFlippedX()) << i;
        step(1);
    }
}

TEST_F(SleepingEnemiesTest, AWaitingWalkerSleepsInPlaceAndWakesToItsActivation) {
    MapView* map = load(longMap(45, 'S'));
    ASSERT_NE(map, nullptr);
    EnemyView* snail = map->m_pEnemyArray.at(0).get();
    step(1);
    ASSERT_TRUE(snail->isAsleep());
    EXPECT_FALSE(snail->isVisible());
    const Vec2 at = snail->position();
    step(200);
    EXPECT_EQ(snail->position(), at);
    EXPECT_EQ(snail->getEnemyState(), EnemyState::Waiting);

    GameScene::m_fMapMaxH = 2400; // its column comes into the window
    step(1);
    EXPECT_FALSE(snail->isAsleep());
    EXPECT_TRUE(snail->isVisible());
    step(1); // its own step runs again from the frame after it woke
    EXPECT_EQ(snail->getEnemyState(), EnemyState::Active);
    step(10);
    EXPECT_NE(snail->position().x, at.x);
}

} // namespace
