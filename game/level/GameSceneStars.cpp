// The level's star HUD: three stars that fill with gold as coins raise the score through the
// rating's bands, sparkle when full and stay gold.
#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "game/app/AnimationUtil.h"
#include "game/app/AudioUtil.h"
#include "game/app/DataUtil.h"
#include "game/level/GameScene.h"
#include "game/level/StarThresholds.h"
#include "game/map/MapView.h"

#include <algorithm>

namespace {

// Rows and width of the star image; the fill grows by about one row per 2.4 % of its band.
constexpr int kStarRows = 46;
constexpr int kStarWidth = 50;
constexpr int kFillSteps = 41;
constexpr int kFillFirstRows = 5;
// Horizontal distance between the slots, and the slots' distance below the visible top.
constexpr float kSlotSpacing = 70;
constexpr float kSlotsBelowTop = 60;

engine::Sprite* starSprite(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}

} // namespace

void GameScene::initStars() {
    for (int i = 1; i <= 3; ++i) {
        engine::Sprite* grey = starSprite("res/star_grey.png");
        grey->setPosition(starSlot(i));
        m_pPanelMenu->addChild(grey, 1);
        grey->setAnchorPoint(engine::Vec2(0, 0));
        m_pStarSprites[i + 2] = grey;
    }
    for (int i = 1; i <= 3; ++i) {
        engine::Sprite* fill = starSprite("res/star.png");
        fill->setPosition(starSlot(i));
        m_pPanelMenu->addChild(fill, 1);
        fill->setAnchorPoint(engine::Vec2(0, 1));
        fill->setTextureRect(engine::Rect(0, kStarRows, kStarWidth, 0));
        m_pStarSprites[i - 1] = fill;
    }
}

engine::Vec2 GameScene::starSlot(int n) const {
    return engine::Vec2(m_visibleSize.width / 2 + kSlotSpacing * (n - 2),
                        m_visibleSize.height - kSlotsBelowTop);
}

void GameScene::pickupCoin(const engine::Vec2& t) {
    DataUtil::iCurrentScore += 100;
    MapView::getMapInstance()->pickupCoins(t);
    const double score = DataUtil::iCurrentScore;
    const double total = DataUtil::iTotalCoin;
    if (score > kThreeStarShare * total) {
        if (m_pStarSprites[5]) {
            completeStar(3);
        }
    } else if (score > kTwoStarShare * total) {
        fillStar(3);
        if (m_pStarSprites[4]) {
            completeStar(2);
        }
    } else if (score > kOneStarShare * total) {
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
    const float d =
        n == 1 ? static_cast<float>(DataUtil::iCurrentScore)
               : static_cast<float>(DataUtil::iCurrentScore - kOneStarShare * (n - 1) * total);
    const int v = static_cast<int>(d / (kOneStarShare * total) * kFillSteps);
    const int h = std::max(-kStarRows, -kFillFirstRows - v);
    m_pStarSprites[n - 1]->setTextureRect(engine::Rect(0, kStarRows, kStarWidth, h));
}

void GameScene::completeStar(int n) {
    AudioUtil::playSound("sound/star.mp3", false);
    engine::Sprite* grey = m_pStarSprites[n + 2];
    grey->runAction(engine::Sequence::create(
        AnimationUtil::getAnimationInstance()->createAnimate(AnimationType::Star),
        engine::CallFunc::create([this, n] {
            m_pStarSprites[n - 1]->removeFromParent();
            m_pStarSprites[n + 2]->removeFromParent();
            m_pStarSprites[n - 1] = nullptr;
            m_pStarSprites[n + 2] = nullptr;
        })));
    grey->setLocalZOrder(2);
    engine::Sprite* full = starSprite("res/star.png");
    full->setPosition(starSlot(n));
    m_pPanelMenu->addChild(full, 1);
    full->setAnchorPoint(engine::Vec2(0, 0));
}
