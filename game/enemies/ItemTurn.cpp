/*
 * Slides a pickup along the ground until the hero touches it. Each update moves it, then tests its
 * sides, then runs the inherited ground probe; the side test is skipped while m_bOnGround is
 * false. A touch sets the state to Dead, and update moves the item only while it is Active.
 */
#include "game/enemies/ItemTurn.h"

#include "game/level/HeroView.h"
#include "game/map/MapView.h"

ItemTurn::ItemTurn() {
    m_fSpeedX = m_fSpeed + 0.5f;
    m_enemySize = engine::Size(60, 60);
    initBody("heart.png");
    // With the anchor at bottom centre, position() is the middle of the foot line, from which the
    // side probes reach half a width each way.
    setAnchorPoint(engine::Vec2(0.5f, 0));
}

void ItemTurn::launchEnemy() {
    scheduleUpdate();
}

void ItemTurn::update(float) {
    checkState();
    if (m_enemyState != EnemyState::Active) {
        return;
    }
    setPosition(position() + engine::Vec2(m_fSpeedX, m_fSpeedY));
    enemyCollistionH();
    enemyCollistionV();
}

void ItemTurn::enemyCollistionH() {
    if (!m_bOnGround) {
        return;
    }
    MapView* map = MapView::getMapInstance();
    const engine::Vec2 p = position();
    const float w = m_enemySize.width;

    const engine::Vec2 tL =
        map->positionToTileCoord(engine::Vec2(p.x - contentSize().width / 2, p.y));
    if (isBlockingTile(map->getTileTypeforPos(tL))) {
        setPosition(map->tilecoordToPosition(tL).x + w / 2 + map->tileSize().width, p.y);
        m_fSpeedX = -m_fSpeedX;
        m_pEnemySprite->stopAllActions();
        m_pEnemySprite->setFlippedX(false);
        m_iDirection = 1;
    }
    const engine::Vec2 tR = map->positionToTileCoord(engine::Vec2(p.x + w / 2, p.y));
    if (isBlockingTile(map->getTileTypeforPos(tR))) {
        // The right side ends at the wall's left border: a wall at 640 and width 60 give x 610.
        setPosition(map->tilecoordToPosition(tR).x - w / 2, p.y);
        m_fSpeedX = -m_fSpeedX;
        m_pEnemySprite->stopAllActions();
        m_pEnemySprite->setFlippedX(true);
        m_iDirection = 0;
    }
}

int ItemTurn::checkCollisionWithHero() {
    const HeroView* hero = HeroView::getHeroInstance();
    if (hero && heroBodyBox(*hero).intersects(enemyBodyBox())) {
        m_enemyState = EnemyState::Dead;
        return kContactPickup;
    }
    return kContactNone;
}
