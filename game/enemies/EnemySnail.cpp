/*
 * A walker that sets off left faster than its base speed and, once stomped, falls by a timed move
 * and is hidden only when that move has ended.
 */
#include "game/enemies/EnemySnail.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/SpriteFrameCache.h"

EnemySnail::EnemySnail() : EnemyWalker(AnimationType::Mouse, false) {
    m_pDeadFrame = engine::SpriteFrameCache::instance().getSpriteFrameByName("mouse1.png");
    // 2.5 pixels per frame on top of the base speed, negative for leftward.
    m_fSpeedX = -m_fSpeed - 2.5f;
    m_enemySize = engine::Size(100, 60);
    initBody("mouse1.png");
    setAnchorPoint(engine::Vec2(0.5f, 0));
}

void EnemySnail::forKilledByHero() {
    stopAsStomped();
    runAction(engine::Sequence::create(engine::MoveBy::create(2, engine::Vec2(0, -500)),
                                       engine::CallFunc::create([this] { setVisible(false); })));
}
