/*
 * A walker that sets off to the left and, once stomped, stays in view for a moment before it is
 * hidden, not removed.
 */
#include "game/enemies/EnemyCrab.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/SpriteFrameCache.h"

EnemyCrab::EnemyCrab() : EnemyWalker(AnimationType::Crab, false) {
    m_iGroundCount = 2;
    m_pDeadFrame = engine::SpriteFrameCache::instance().getSpriteFrameByName("crabdead.png");
    m_fSpeedX = -m_fSpeed;
    // Set before initBody, which copies it into the node's content size.
    m_enemySize = engine::Size(100, 60);
    initBody("crab1.png");
    setAnchorPoint(engine::Vec2(0.5f, 0));
}

void EnemyCrab::forKilledByHero() {
    stopAsStomped();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { setVisible(false); })));
}
