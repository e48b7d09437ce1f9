// The hero's control and its tile probes.
#include "game/app/AudioUtil.h"
#include "game/level/GameScene.h"
#include "game/level/HeroPhysics.h"
#include "game/level/HeroView.h"
#include "game/map/MapView.h"
#include "game/map/TileType.h"
#include "game/menus/OverSceneType.h"

// Turns held directions and a pending jump into hero speeds and poses, then corrects the hero's
// position against the map's tiles. The probes use the sign of m_fHeroSpeedY to tell a ceiling hit
// from a landing, and zero it on contact. Each probe reads the hero's position afresh, so walls
// are resolved first and the head and feet are tested at the corrected x. The hero and map
// singletons must exist before any of this runs.
void GameScene::controlHero() {
    HeroView* hero = HeroView::getHeroInstance();
    if (m_bIsLeft) {
        m_fHeroSpeedX = -m_fRunSpeed;
        // With HeroPhysics' numbers the boost takes about 70 held frames to go from 0 to 3.5 in
        // steps of 0.05. Boost still left from the other direction is worked off first.
        if (m_fBoostSpeed > -m_fMaxBoostSpeed) {
            m_fBoostSpeed -= m_fRunAccel;
        }
        hero->setHeroState(HeroDirection::RunLeft);
    }
    // With both directions held this block runs last, so the speed goes right.
    if (m_bIsRight) {
        m_fHeroSpeedX = m_fRunSpeed;
        if (m_fBoostSpeed < m_fMaxBoostSpeed) {
            m_fBoostSpeed += m_fRunAccel;
        }
        hero->setHeroState(HeroDirection::RunRight);
    }
    if (m_bIsJump && !hero->m_bIsDoubleJump) {
        AudioUtil::playSound("sound/jump.mp3", false);
        if (hero->m_bIsJumping) {
            hero->m_bIsDoubleJump = true;
        }
        hero->m_bIsJumping = true;
        m_bIsJump = false;
        m_fHeroSpeedY = HeroPhysics::kJumpSpeed;
    }
    // Comes after the run poses because they update m_bIsFaceRight, which lets the hero turn in
    // mid-air. Speeds within 0.5 of zero leave the pose alone.
    if (m_fHeroSpeedY > 0.5f) {
        hero->setHeroState(hero->m_bIsFaceRight ? HeroDirection::JumpRight
                                                : HeroDirection::JumpLeft);
    } else if (m_fHeroSpeedY < -0.5f) {
        hero->setHeroState(hero->m_bIsFaceRight ? HeroDirection::FallRight
                                                : HeroDirection::FallLeft);
    }
}

void GameScene::heroCollision() {
    probeSide(true);
    probeSide(false);
    probeHead();
    probeFeet();
}

void GameScene::probeSide(bool right) {
    HeroView* hero = HeroView::getHeroInstance();
    MapView* map = MapView::getMapInstance();
    const engine::Vec2 p = hero->position();
    const engine::Size box = hero->contentSize();
    const float x = right ? p.x + box.width / 2 : p.x - box.width / 2;
    // For the 100-high box i takes 0 and 33: one probe at the feet, one 33 above.
    for (int i = 0; i < box.height - 64; i += 33) {
        const engine::Vec2 t = map->positionToTileCoord(engine::Vec2(x, p.y + i));
        const engine::Vec2 o = map->tilecoordToPosition(t);
        const int code = map->getTileTypeforPos(t);
        if (isBlockingTile(code)) {
            // Puts the box's side flush with the cell. For a cell at x 640 and the 64-wide box, a
            // right hit gives 608 and a left hit 736.
            hero->setPosition(right ? o.x - box.width / 2 : o.x + box.width / 2 + 64, p.y);
        } else if (code == kTileTypeCoin) {
            pickupCoin(t);
        }
    }
}

void GameScene::probeHead() {
    HeroView* hero = HeroView::getHeroInstance();
    MapView* map = MapView::getMapInstance();
    const engine::Vec2 p = hero->position();
    const engine::Size box = hero->contentSize();
    for (int k = 6; k <= box.width - 6; ++k) {
        const engine::Vec2 t =
            map->positionToTileCoord(engine::Vec2(p.x - box.width / 2 + k, p.y + box.height - 50));
        const engine::Vec2 o = map->tilecoordToPosition(t);
        const int code = map->getTileTypeforPos(t);
        if (isBlockingTile(code)) {
            // Zeroing the speed makes this fail for the remaining columns, so one bump reports one
            // block even when the head spans two.
            if (m_fHeroSpeedY > 0) {
                map->crossedHeadBlock(t);
                m_fHeroSpeedY = 0;
                hero->setPosition(p.x, o.y - box.height);
            }
        } else if (code == kTileTypeCoin) {
            pickupCoin(t);
        }
    }
}

void GameScene::probeFeet() {
    HeroView* hero = HeroView::getHeroInstance();
    MapView* map = MapView::getMapInstance();
    const engine::Vec2 p = hero->position();
    const engine::Size box = hero->contentSize();
    for (int m = 6; m <= box.width - 6; ++m) {
        engine::Vec2 t = map->positionToTileCoord(engine::Vec2(p.x - box.width / 2 + m, p.y));
        // Rows count downward, so this is the cell under the feet; its top edge is the floor
        // height passed to land().
        t.y += 1;
        const engine::Vec2 o = map->tilecoordToPosition(t);
        const int code = map->getTileTypeforPos(t);
        if (isSolidTile(code)) {
            if (m_fHeroSpeedY < 0) {
                land(p.x, o.y + map->tileSize().height);
            }
        } else if (code == kTileTypeWater) {
            // Tested whatever the vertical speed, and possibly for several columns in one pass, so
            // gameOver must tolerate repeated calls.
            gameOver(static_cast<int>(OverSceneType::Failed));
        } else if (code == kTileTypeCoin) {
            pickupCoin(t);
        }
    }
}

void GameScene::land(float x, float floorY) {
    HeroView* hero = HeroView::getHeroInstance();
    m_fHeroSpeedY = 0;
    hero->setPosition(x, floorY);
    hero->m_bIsJumping = false;
    hero->m_bIsDoubleJump = false;
    if (hero->m_bIsFaceRight) {
        hero->setHeroState(m_bIsRight ? HeroDirection::RunRight : HeroDirection::StandRight);
    } else {
        hero->setHeroState(m_bIsLeft ? HeroDirection::RunLeft : HeroDirection::StandLeft);
    }
}
