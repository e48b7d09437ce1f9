/*
 * A walker whose contact check has no stomp test, so landing on it is body contact like any other.
 */
#include "game/enemies/EnemyHedgehog.h"

EnemyHedgehog::EnemyHedgehog() : EnemyWalker(AnimationType::Spikey, true) {
    m_fSpeedX = -(m_fSpeed + 0.2f);
    m_enemySize = engine::Size(140, 80);
    initBody("spikey1.png");
    setAnchorPoint(engine::Vec2(0.6f, 0.3f));
}

int EnemyHedgehog::checkCollisionWithHero() {
    return touchHurtsHero();
}
