/*
 * Checks what happens when the hero touches an enemy or a heart: stomp, hurt, extra life or
 * nothing. Each test puts enemies at fixed points, sets the hero's position and state and calls
 * MapView::enemyVSHero() by hand, so one call stands for one frame's contest. The outcome is read
 * from the enemy's state, the shared life count in DataUtil, which stands at 3 when a test begins,
 * and the effects played.
 */
#include "tests/game/fixtures/MapFixture.h"

#include "game/enemies/EnemyHedgehog.h"
#include "game/enemies/EnemySnail.h"
#include "game/enemies/ItemTurn.h"

using engine::Vec2;

namespace {

// The map's contest run by hand on enemies that stand still (their steps are not stepped).
class EnemyContestTest : public mapfixture::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        map_ = load({"H.........", "..........", "..........", "##########"});
        ASSERT_NE(map_, nullptr);
        ASSERT_NE(hero(), nullptr);
    }
    // The enemy needs both registrations: as a child it belongs to the map's scene tree, and
    // through m_pEnemyArray it takes part in the contest. The state is set to Active because
    // waiting enemies are passed over.
    template <typename T> T* add(T* enemy, Vec2 at) {
        enemy->setPosition(at);
        map_->addChild(enemy, 2);
        enemy->setEnemyState(EnemyState::Active);
        map_->m_pEnemyArray.emplace_back(enemy);
        return enemy;
    }
    // The hero falling with its feet 70 above the enemy's: feet in the head box only.
    void fallOnto(const EnemyView* enemy) {
        hero()->setPosition(enemy->position() + Vec2(0, 70));
        hero()->setHeroState(HeroDirection::FallRight);
    }

    MapView* map_ = nullptr;
};

TEST_F(EnemyContestTest, AFallingHeroStompsASnailAndBounces) {
    EnemySnail* snail = add(EnemySnail::create(), Vec2(300, 64));
    fallOnto(snail);
    map_->enemyVSHero();
    EXPECT_EQ(snail->getEnemyState(), EnemyState::Dead);
    EXPECT_TRUE(DataUtil::bIsShowDialog); // the hero's bounce suspends play
    EXPECT_EQ(DataUtil::iCurrentBlood, 3);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/hit.mp3"});
    // The dead snail is skipped from now on.
    DataUtil::bIsShowDialog = false;
    map_->enemyVSHero();
    EXPECT_EQ(sounds().size(), 1u);
}

TEST_F(EnemyContestTest, TwoStompsInOneFrameBothCount) {
    EnemySnail* a = add(EnemySnail::create(), Vec2(300, 64));
    // 30 pixels from the first, near enough for the hero's feet to meet both heads. The first
    // stomp already suspends play, yet the same pass must still reach the second snail.
    EnemySnail* b = add(EnemySnail::create(), Vec2(330, 64));
    fallOnto(a);
    map_->enemyVSHero();
    EXPECT_EQ(a->getEnemyState(), EnemyState::Dead);
    EXPECT_EQ(b->getEnemyState(), EnemyState::Dead);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/hit.mp3", "sound/hit.mp3"}));
}

TEST_F(EnemyContestTest, AHurtCostsOneLifeAndThreeSecondsOfSafety) {
    EnemySnail* a = add(EnemySnail::create(), Vec2(300, 64));
    add(EnemyHedgehog::create(), Vec2(310, 64));
    hero()->setPosition(a->position());
    map_->enemyVSHero(); // two touches in one frame: the second finds the hero safe
    EXPECT_EQ(DataUtil::iCurrentBlood, 2);
    EXPECT_TRUE(hero()->getIsSafeTime());
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/losealife.mp3"});
    // Three seconds are 180 frames. After 179 the hero is still safe; the 180th step ends it, and
    // the next contest costs one life, not two, because the first touch makes the hero safe again.
    for (int frame = 0; frame < 179; ++frame) {
        step(1);
        map_->enemyVSHero();
    }
    EXPECT_EQ(DataUtil::iCurrentBlood, 2);
    step(1);
    EXPECT_FALSE(hero()->getIsSafeTime());
    map_->enemyVSHero();
    EXPECT_EQ(DataUtil::iCurrentBlood, 1);
}

TEST_F(EnemyContestTest, TheHeartGivesOneLifeAndLeavesPlay) {
    ItemTurn* heart = add(ItemTurn::create(), Vec2(300, 64));
    hero()->setPosition(heart->position());
    map_->enemyVSHero();
    EXPECT_EQ(DataUtil::iCurrentBlood, 4);
    EXPECT_EQ(heart->getEnemyState(), EnemyState::Dead);
    EXPECT_FALSE(heart->isVisible());
    // The hero still stands on the heart, so a second life would show up here if a dead item were
    // not skipped.
    map_->enemyVSHero();
    EXPECT_EQ(DataUtil::iCurrentBlood, 4);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/life.mp3"});
}

TEST_F(EnemyContestTest, WaitingAndDeadEnemiesAreSkipped) {
    EnemySnail* snail = add(EnemySnail::create(), Vec2(300, 64));
    snail->setEnemyState(EnemyState::Waiting);
    hero()->setPosition(snail->position());
    map_->enemyVSHero();
    EXPECT_EQ(DataUtil::iCurrentBlood, 3);
    // The same overlap is tried in both states, so the unchanged life count comes from the state
    // and not from the distance.
    snail->setEnemyState(EnemyState::Dead);
    map_->enemyVSHero();
    EXPECT_EQ(DataUtil::iCurrentBlood, 3);
}

} // namespace
