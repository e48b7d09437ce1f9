// The hero's control, its tile probes and the HUD stars fed by coins.
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "game/app/AnimationUtil.h"
#include "game/app/AudioUtil.h"
#include "game/app/DataUtil.h"
#include "game/level/GameScene.h"
#include "game/level/HeroView.h"
#include "game/map/MapView.h"
#include "game/map/TileType.h"
#include "game/menus/OverSceneType.h"

#include <algorithm>

namespace {

// Share of the level's coin value that each star's band spans.
constexpr double kStarBand = 0.27;
// Rows of the star image; the fill grows by about one row per 2.4 % of its band.
constexpr int kStarRows = 46;
constexpr int kFillSteps = 41;
constexpr int kFillFirstRows = 5;

} // namespace

void GameScene::controlHero() {
    HeroView* hero = HeroView::getHeroInstance();
    if (m_bIsLeft) {
        m_fHeroSpeedX = -m_fRunSpeed;
        if (m_fBoostSpeed > -m_fMaxBoostSpeed) {
            m_fBoostSpeed -= m_fRunAccel;
        }
        hero->setHeroState(HeroDirection::RunLeft);
    }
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
        m_fHeroSpeedY = 13;
    }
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
    for (int i = 0; i < box.height - 64; i += 33) {
        const engine::Vec2 t = map->positionToTileCoord(engine::Vec2(x, p.y + i));
        const engine::Vec2 o = map->tilecoordToPosition(t);
        const int code = map->getTileTypeforPos(t);
        if (isBlockingTile(code)) {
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
        t.y += 1;
        const engine::Vec2 o = map->tilecoordToPosition(t);
        const int code = map->getTileTypeforPos(t);
        if (isSolidTile(code)) {
            if (m_fHeroSpeedY < 0) {
                land(p.x, o.y + map->tileSize().height);
            }
        } else if (code == kTileTypeWater) {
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

void GameScene::pickupCoin(const engine::Vec2& t) {
    DataUtil::iCurrentScore += 100;
    MapView::getMapInstance()->pickupCoins(t);
    const double score = DataUtil::iCurrentScore;
    const double total = DataUtil::iTotalCoin;
    if (score > 0.81 * total) {
        if (m_pStarSprites[5]) {
            completeStar(3);
        }
    } else if (score > 0.54 * total) {
        fillStar(3);
        if (m_pStarSprites[4]) {
            completeStar(2);
        }
    } else if (score > 0.27 * total) {
        fillStar(2);
        if (m_pStarSprites[3]) {
            completeStar(1);
        }
    } else {
        fillStar(1);
    }
}

void GameScene::fillStar(int n) {
    const double total = DataUtil::iTotalCoin;
    // Star 1 starts from the score itself; the others subtract their band's base first.
    const float d = n == 1
                        ? static_cast<float>(DataUtil::iCurrentScore)
                        : static_cast<float>(DataUtil::iCurrentScore - kStarBand * (n - 1) * total);
    const int v = static_cast<int>(d / (kStarBand * total) * kFillSteps);
    const int h = std::max(-kStarRows, -kFillFirstRows - v);
    m_pStarSprites[n - 1]->setTextureRect(engine::Rect(0, kStarRows, 50, h));
}

void GameScene::completeStar(int n) {
    AudioUtil::playSound("sound/star.mp3", false);
    engine::Sprite* grey = m_pStarSprites[n + 2];
    grey->runAction(engine::Sequence::create(
        AnimationUtil::getAnimationInstance()->createAnimate(AnimationType::Star),
        engine::CallFunc::create([this, n] {
            m_pStarSprites[n - 1]->removeFromParent();
            m_pStarSprites[n + 2]->removeFromParent();
            m_pStarSprites[n + 2] = nullptr;
        })));
    grey->setLocalZOrder(2);
    engine::Sprite* full = engine::Sprite::create("res/star.png");
    if (!full) {
        full = engine::Sprite::create();
    }
    full->setPosition(starSlot(n));
    m_pPanelMenu->addChild(full, 1);
    full->setAnchorPoint(engine::Vec2(0, 0));
}
