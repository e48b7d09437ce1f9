/*
 * Shared behaviour of a level's moving enemies: waking when the window reaches them, contact with
 * the hero, death, sleep far from the view, and landing or turning on map tiles. Nothing here
 * moves an enemy by its speeds; the derived step does that and then calls the probes, which
 * correct position and speed. The map, the hero and the scroll distance are read through static
 * accessors, so a map must exist before the tile probes run. Most deaths go through setEnemyState,
 * while stomps and touches write the state directly because the body must stay visible.
 */
#include "game/enemies/EnemyView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "game/enemies/FrameSprite.h"
#include "game/level/GameScene.h"
#include "game/level/HeroView.h"
#include "game/map/MapView.h"

EnemyView::EnemyView()
    : m_iDirection(0), m_fSpeedX(0), m_fSpeed(0.8f), m_fSpeedY(0), m_fGravity(0.3f),
      m_enemySize(40, 40), m_enemyState(EnemyState::Waiting), m_iEnemyType(kEnemyTypeDefault),
      m_pEnemySprite(nullptr), m_bOnGround(false) {}

EnemyView::~EnemyView() {
    unscheduleAllCallbacks();
}

// Needs m_enemySize set beforehand, since the node's content size is copied from it here. Must run
// before any method that touches m_pEnemySprite, which is null until then.
void EnemyView::initBody(const std::string& frameName) {
    m_pEnemySprite = makeFrameSprite(frameName);
    m_pEnemySprite->setAnchorPoint(engine::Vec2(0, 0));
    setContentSize(m_enemySize);
    addChild(m_pEnemySprite);
}

void EnemyView::setEnemyState(EnemyState s) {
    m_enemyState = s;
    if (s == EnemyState::Dead) {
        m_pEnemySprite->stopAllActions();
        unscheduleUpdate();
        setVisible(false);
    }
}

// The body and the node keep separate action lists, so both have to be stopped.
void EnemyView::stopEnemyAction() {
    m_pEnemySprite->stopAllActions();
    stopAllActions();
}

void EnemyView::setAsleep(bool asleep) {
    // A repeated call would overwrite the saved start frame and visibility, so only a change goes
    // further.
    if (asleep == m_bAsleep) {
        return;
    }
    m_bAsleep = asleep;
    const std::uint64_t now = engine::Director::instance().frameCount();
    if (asleep) {
        m_iAsleepSince = now;
        // Remembered so that an enemy already hidden before it slept is not shown on waking.
        m_bShownBeforeSleep = isVisible();
        setVisible(false); // far beyond the view: nothing of it could show
        pause();
        return;
    }
    resume();
    setVisible(m_bShownBeforeSleep);
    // Comes last, when the enemy is awake and resumed, so an override may place it freely. Asleep
    // at frame 100 and woken at 160, it gets 60.
    wokeAfter(now - m_iAsleepSince);
}

std::uint64_t EnemyView::framesAsleep() const {
    return m_bAsleep ? engine::Director::instance().frameCount() - m_iAsleepSince : 0;
}

// Only ever sets Active. With a 40-wide enemy, 300 pixels scrolled and an 800-wide window, it
// activates for x from 280 to 1120.
void EnemyView::checkState() {
    const float windowWidth = engine::Director::instance().winSize().width;
    const float scrolled = GameScene::getMapMaxH();
    const float x = position().x;
    const float half = m_enemySize.width / 2;
    if (x + half - scrolled >= 0 && x - half - scrolled <= windowWidth) {
        m_enemyState = EnemyState::Active;
    }
}

engine::Rect EnemyView::heroBodyBox(const engine::Node& hero) {
    const engine::Vec2 p = hero.position();
    const engine::Size s = hero.contentSize();
    return engine::Rect(p.x - s.width / 2 + 10, p.y + 3, s.width, s.height - 4);
}

engine::Rect EnemyView::heroFeetBox(const engine::Node& hero) {
    const engine::Vec2 p = hero.position();
    const engine::Size s = hero.contentSize();
    return engine::Rect(p.x - s.width / 2 - 5, p.y, s.width - 10, 5);
}

// Narrower than the drawing by 10 on each side: a 40 by 40 enemy at x 100 is hit from 90 to 110,
// up to 36 above its feet.
engine::Rect EnemyView::enemyBodyBox() const {
    const engine::Vec2 p = position();
    const engine::Size s = m_enemySize;
    return engine::Rect(p.x - s.width / 2 + 10, p.y, s.width - 20, s.height - 4);
}

engine::Rect EnemyView::enemyHeadBox() const {
    const engine::Vec2 p = position();
    const engine::Size s = m_enemySize;
    return engine::Rect(p.x - s.width / 2 - 10, p.y + s.height - 4, s.width - 20, 20);
}

int EnemyView::checkCollisionWithHero() {
    const HeroView* hero = HeroView::getHeroInstance();
    if (!hero) {
        return kContactNone;
    }
    const HeroDirection pose = hero->getHeroState();
    const bool falling = pose == HeroDirection::FallRight || pose == HeroDirection::FallLeft;
    // Tested before the body, because both pairs of boxes can overlap in one frame and the stomp
    // has to win.
    if (falling && heroFeetBox(*hero).intersects(enemyHeadBox())) {
        return kContactStomp;
    }
    if (heroBodyBox(*hero).intersects(enemyBodyBox())) {
        return kContactHurt;
    }
    return kContactNone;
}

int EnemyView::touchHurtsHero() {
    const HeroView* hero = HeroView::getHeroInstance();
    if (hero && heroBodyBox(*hero).intersects(enemyBodyBox())) {
        // Written directly rather than through setEnemyState, so the enemy stays visible and its
        // step stays scheduled.
        m_enemyState = EnemyState::Dead;
        return kContactHurt;
    }
    return kContactNone;
}

void EnemyView::forKilledByHero() {
    m_enemyState = EnemyState::Dead;
    m_pEnemySprite->stopAllActions();
    // Must precede runAction below, or it would also stop the delayed hiding.
    stopAllActions();
    unscheduleUpdate();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                       engine::CallFunc::create([this] { setVisible(false); })));
}

void EnemyView::enemyCollistionV() {
    MapView* map = MapView::getMapInstance();
    const engine::Vec2 p = position();
    if (p.y < 0) {
        setEnemyState(EnemyState::Dead);
    }
    engine::Vec2 t = map->positionToTileCoord(p);
    // Tile rows count downward, so one more is the cell beneath the feet.
    t.y += 1;
    // The top edge of that cell, where the feet rest; x is kept.
    const engine::Vec2 g(p.x, map->tilecoordToPosition(t).y + map->tileSize().height);
    const int code = map->getTileTypeforPos(t);
    m_bOnGround = false;
    if (isSolidTile(code)) {
        m_bOnGround = true;
        m_fSpeedY = 0;
        setPosition(g);
    } else if (code == kTileTypeWater) {
        setEnemyState(EnemyState::Dead);
    }
    if (!m_bOnGround) {
        // Taken off after this frame's move, so it shows in the next one: three frames in the air
        // take 0.9 at the default gravity.
        m_fSpeedY -= m_fGravity;
    }
}

void EnemyView::enemyCollistionH() {
    MapView* map = MapView::getMapInstance();
    const engine::Vec2 p = position();
    const float w = m_enemySize.width;
    const float tileWidth = map->tileSize().width;

    const engine::Vec2 tL =
        map->positionToTileCoord(engine::Vec2(p.x - contentSize().width / 2, p.y));
    if (isBlockingTile(map->getTileTypeforPos(tL))) {
        // Puts the enemy's left side on the tile's right edge: for a tile 32 wide starting at 64
        // and a 40-wide enemy, x becomes 64 + 20 + 32 = 116.
        setPosition(map->tilecoordToPosition(tL).x + w / 2 + tileWidth, p.y);
        m_fSpeedX *= -0.5f;
    }
    const engine::Vec2 tR = map->positionToTileCoord(engine::Vec2(p.x + w / 2, p.y));
    if (isBlockingTile(map->getTileTypeforPos(tR))) {
        setPosition(map->tilecoordToPosition(tR).x - w / 2, p.y);
        m_fSpeedX *= -0.5f;
    }
}
