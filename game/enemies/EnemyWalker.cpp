/*
 * Walks an enemy along the ground by a fixed step per frame and turns it at walls, ledges and the
 * map's left edge. Each step moves first, then probes sideways, then downward; the sideways probe
 * relies on the ground flag left by the previous step's downward probe. Direction, speed sign and
 * the body's flip have to agree, so a turn changes all three together.
 */
#include "game/enemies/EnemyWalker.h"

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "game/app/AnimationUtil.h"
#include "game/map/MapView.h"

EnemyWalker::EnemyWalker(AnimationType walk, bool artFacesLeft)
    : m_iGroundCount(0), m_walkAnimation(walk), m_bArtFacesLeft(artFacesLeft) {}

// Flips when the direction differs from the art: left-facing art moving right, or right-facing art
// moving left. It adds an endless animation without stopping an earlier one, so that must be
// stopped first, as the turns do.
void EnemyWalker::walkWithFlip(bool movingRight) {
    m_pEnemySprite->runAction(engine::RepeatForever::create(
        AnimationUtil::getAnimationInstance()->createAnimate(m_walkAnimation)));
    m_pEnemySprite->setFlippedX(movingRight == m_bArtFacesLeft);
}

void EnemyWalker::launchEnemy() {
    walkWithFlip(m_iDirection == 1);
    scheduleUpdate();
}

void EnemyWalker::update(float) {
    // An enemy that becomes Active here also moves in the same frame.
    if (m_enemyState != EnemyState::Active) {
        checkState(); // which only ever activates
        if (m_enemyState != EnemyState::Active) {
            return;
        }
    }
    setPosition(position() + engine::Vec2(m_fSpeedX, m_fSpeedY));
    // This and the next call run the walker's own versions. The base ones are not virtual, so a
    // call through an EnemyView pointer would run those instead.
    enemyCollistionH();
    enemyCollistionV();
}

void EnemyWalker::turnRight(const engine::Vec2& to) {
    setPosition(to);
    // Negated rather than set, so the walker must be moving left on entry.
    m_fSpeedX = -m_fSpeedX;
    m_pEnemySprite->stopAllActions();
    walkWithFlip(true);
    m_iDirection = 1;
}

void EnemyWalker::turnLeft(const engine::Vec2& to) {
    setPosition(to);
    m_fSpeedX = -m_fSpeedX;
    m_pEnemySprite->stopAllActions();
    walkWithFlip(false);
    m_iDirection = 0;
}

void EnemyWalker::enemyCollistionH() {
    // In the air the walker keeps its direction, and falls past walls without turning.
    if (!m_bOnGround) {
        return;
    }
    MapView* map = MapView::getMapInstance();
    const engine::Vec2 p = position();
    const float halfContent = contentSize().width / 2;
    const float w = m_enemySize.width;

    const engine::Vec2 tL = map->positionToTileCoord(engine::Vec2(p.x - halfContent, p.y));
    const engine::Vec2 gL(map->tilecoordToPosition(tL).x + w / 2 + map->tileSize().width, p.y);
    if (p.x < halfContent) {
        // Past the map's left edge there is no tile to meet; turn back all the same.
        turnRight(gL);
        return;
    }
    if (isBlockingTile(map->getTileTypeforPos(tL))) {
        turnRight(gL);
    }
    const engine::Vec2 tR = map->positionToTileCoord(engine::Vec2(p.x + w / 2, p.y));
    if (isBlockingTile(map->getTileTypeforPos(tR))) {
        turnLeft(engine::Vec2(map->tilecoordToPosition(tR).x - w / 2, p.y));
    }
}

void EnemyWalker::enemyCollistionV() {
    MapView* map = MapView::getMapInstance();
    const engine::Vec2 p = position();
    const float w = m_enemySize.width;
    // The leading corner is probed, not the middle, so the turn comes before the body hangs over
    // the ledge.
    const engine::Vec2 corner(m_iDirection == 0 ? p.x - w / 2 : p.x + w / 2, p.y);
    engine::Vec2 t = map->positionToTileCoord(corner);
    t.y += 1;
    const engine::Vec2 g(p.x, map->tilecoordToPosition(t).y + map->tileSize().height);
    const int code = map->getTileTypeforPos(t);
    m_bOnGround = false;
    if (isSolidTile(code)) {
        ++m_iGroundCount;
        m_bOnGround = true;
        m_fSpeedY = 0;
        setPosition(g);
    } else if (code == kTileTypeWater) {
        setEnemyState(EnemyState::Dead);
    } else if (code == kTileTypeEmpty && m_iGroundCount > 1) {
        if (m_iDirection == 0) {
            turnRight(g);
        } else {
            turnLeft(g);
        }
        // After the turn the other corner leads; starting from 0 keeps it from turning straight
        // back before it has found ground again.
        m_iGroundCount = 0;
    }
    if (!m_bOnGround) {
        m_fSpeedY -= m_fGravity;
    }
}

void EnemyWalker::stopAsStomped() {
    m_enemyState = EnemyState::Dead;
    m_pEnemySprite->stopAllActions();
    stopAllActions();
    unscheduleUpdate();
    // Set after the walk animation is stopped, which would otherwise replace the dead frame. The
    // node stays visible, unlike after setEnemyState.
    m_pEnemySprite->setSpriteFrame(m_pDeadFrame.get());
}
