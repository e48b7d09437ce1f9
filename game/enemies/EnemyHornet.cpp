/*
 * Flies by looping timed moves on the node while the body sprite loops its own animation. The
 * per-frame step moves nothing; it only lets checkState bring the hornet back to Active after a
 * touch marked it Dead.
 */
#include "game/enemies/EnemyHornet.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "game/app/AnimationUtil.h"

#include <algorithm>

EnemyHornet::EnemyHornet(float flyDis) : m_fFlyDis(flyDis) {
    m_iEnemyType = kEnemyTypeHornet;
    m_enemySize = engine::Size(100, 80);
    initBody("bird1.png");
    setAnchorPoint(engine::Vec2(0.5f, 0));
}

void EnemyHornet::launchEnemy() {
    m_enemyState = EnemyState::Active;
    const float x = position().x;
    const float half = m_enemySize.width / 2;
    // min and max keep the ends in order even for a negative flyDis. Launched at x 1000 with
    // flyDis 300, the 100-wide body covers 650 to 1050. Calling setFlyDis after launch changes
    // neither this span nor the running flight.
    m_fReachLeft = std::min(x, x - m_fFlyDis) - half;
    m_fReachRight = std::max(x, x - m_fFlyDis) + half;
    m_pEnemySprite->runAction(engine::RepeatForever::create(
        AnimationUtil::getAnimationInstance()->createAnimate(AnimationType::Bird)));
    // The bird art faces left: flipped on the way back.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(2, engine::Vec2(-m_fFlyDis, 0)),
        engine::CallFunc::create([this] { m_pEnemySprite->setFlippedX(true); }),
        engine::MoveBy::create(2, engine::Vec2(m_fFlyDis, 0)),
        engine::CallFunc::create([this] { m_pEnemySprite->setFlippedX(false); }))));
    scheduleUpdate();
}

void EnemyHornet::update(float) {
    checkState();
}

int EnemyHornet::checkCollisionWithHero() {
    return touchHurtsHero();
}
