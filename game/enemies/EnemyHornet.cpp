/*
 * Flies the hornet by counting steps and asking HornetFlight for the pose at that count, instead
 * of moving it bit by bit. Launching fixes the path, and a repeating action then advances the
 * count. Since a pose depends only on the count, sleep costs nothing: the missed frames are added
 * on waking.
 */
#include "game/enemies/EnemyHornet.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/core/FrameLoop.h"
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
    // The min and max keep left below right even for a negative distance. From x 1000 with a
    // distance of 500 the reach is 450 to 1050, half a body beyond each end.
    m_fReachLeft = std::min(x, x - m_fFlyDis) - half;
    m_fReachRight = std::max(x, x - m_fFlyDis) + half;
    m_pEnemySprite->runAction(engine::RepeatForever::create(
        AnimationUtil::getAnimationInstance()->createAnimate(AnimationType::Bird)));
    m_flight = HornetFlight(position(), m_fFlyDis, engine::FrameLoop::stepSeconds());
    m_iFlightSteps = 0;
    // One step of the flight a frame, taken with the other actions.
    runAction(engine::RepeatForever::create(engine::CallFunc::create([this] {
        ++m_iFlightSteps;
        takePose();
    })));
    scheduleUpdate();
}

void EnemyHornet::takePose() {
    const HornetFlight::Pose pose = m_flight.at(m_iFlightSteps);
    setPosition(pose.position);
    // The bird art faces left: flipped on the way back.
    m_pEnemySprite->setFlippedX(pose.flipped);
}

void EnemyHornet::wokeAfter(std::uint64_t frames) {
    m_iFlightSteps += frames; // the steps its flight missed, taken at once
    takePose();
}

engine::Vec2 EnemyHornet::currentPosition() const {
    // Looks ahead without changing the count, so asking repeatedly while it sleeps does not
    // advance the flight.
    return isAsleep() ? m_flight.at(m_iFlightSteps + framesAsleep()).position : position();
}

void EnemyHornet::update(float) {
    checkState();
}

int EnemyHornet::checkCollisionWithHero() {
    return touchHurtsHero();
}
