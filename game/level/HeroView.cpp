/*
 * Keeps the hero's pose, facing and invulnerability, and publishes the newest hero through a
 * static pointer. Poses change the child sprite, while the death fall, blinking and stomp bounce
 * run as actions on the node itself, so those that move it change the position the level works
 * with. Lives and the flag raised during a bounce are shared through DataUtil. create() is the way
 * in, since it both sets the pointer and adds the sprite that setHeroState needs.
 */
#include "game/level/HeroView.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/AnimationUtil.h"
#include "game/app/AudioUtil.h"
#include "game/app/DataUtil.h"
#include "game/level/HeroPhysics.h"

HeroView* HeroView::m_pHeroView = nullptr;

namespace {

engine::SpriteFrame* frameNamed(const char* name) {
    return engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
}

} // namespace

HeroView::HeroView()
    : m_bIsFaceRight(true), m_bIsJumping(false), m_bIsDoubleJump(false), m_bIsSafeTime(false),
      m_pHeroSprite(nullptr), m_pJumpFrame1(frameNamed("jump1.png")),
      m_pJumpFrame2(frameNamed("jump2.png")), m_pRunFrame(frameNamed("run1.png")),
      m_pHeroDeadFrame(frameNamed("dead.png")),
      m_heroSize(HeroPhysics::kWidth, HeroPhysics::kHeight),
      m_heroState(HeroDirection::StandRight) {
    m_pHeroView = nullptr;
}

HeroView::~HeroView() {
    // Nothing may reach a destroyed hero through the singleton.
    if (m_pHeroView == this) {
        // A newer hero may already hold the pointer when an old one is destroyed, so only the
        // hero's own entry is cleared.
        m_pHeroView = nullptr;
    }
}

HeroView* HeroView::create() {
    HeroView* hero = engine::create<HeroView>();
    if (hero) {
        m_pHeroView = hero;
        hero->heroInit();
    }
    return hero;
}

HeroView* HeroView::getHeroInstance() {
    return m_pHeroView;
}

void HeroView::heroInit() {
    setContentSize(m_heroSize);
    m_pHeroSprite = engine::Sprite::createWithSpriteFrame(m_pRunFrame.get());
    if (!m_pHeroSprite) {
        // Without the hero sheet the hero is an empty box; play still works.
        m_pHeroSprite = engine::Sprite::create();
    }
    // Anchoring slightly above the image's bottom lets its lowest 6 % hang below the feet
    // position, 6 units for a frame 100 high.
    m_pHeroSprite->setAnchorPoint(engine::Vec2(0.5f, 0.06f));
    m_pHeroSprite->setPosition(0, 0);
    addChild(m_pHeroSprite);
}

HeroDirection HeroView::getHeroState() const {
    return m_heroState;
}

void HeroView::setHeroState(HeroDirection state) {
    // Callers may set the same pose every frame; returning here keeps the run animation from
    // restarting each time.
    if (state == m_heroState || m_heroState == HeroDirection::Dead) {
        return;
    }
    m_heroState = state;
    // Ends a looping run animation, which would otherwise replace the still frame set below.
    m_pHeroSprite->stopAllActions();
    switch (state) {
    case HeroDirection::RunLeft:
    case HeroDirection::RunRight:
        if (engine::Animate* run =
                AnimationUtil::getAnimationInstance()->createAnimate(AnimationType::Run)) {
            m_pHeroSprite->runAction(engine::RepeatForever::create(run));
        }
        m_bIsFaceRight = state == HeroDirection::RunRight;
        break;
    case HeroDirection::JumpLeft:
    case HeroDirection::JumpRight:
        m_pHeroSprite->setSpriteFrame(m_pJumpFrame1.get());
        m_bIsFaceRight = state == HeroDirection::JumpRight;
        break;
    case HeroDirection::FallLeft:
    case HeroDirection::FallRight:
        m_pHeroSprite->setSpriteFrame(m_pJumpFrame2.get());
        m_bIsFaceRight = state == HeroDirection::FallRight;
        break;
    case HeroDirection::StandLeft:
    case HeroDirection::StandRight:
        m_pHeroSprite->setSpriteFrame(m_pRunFrame.get());
        m_bIsFaceRight = state == HeroDirection::StandRight;
        break;
    case HeroDirection::Dead:
        m_pHeroSprite->setSpriteFrame(m_pHeroDeadFrame.get());
        // Moves the node up 150 and then down 700, so it ends 550 below where it died. The facing
        // is kept.
        runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 150)),
                                           engine::MoveBy::create(2.0f, engine::Vec2(0, -700))));
        break;
    }
    // The images face right, so only a left-facing hero is mirrored.
    m_pHeroSprite->setFlippedX(!m_bIsFaceRight);
}

void HeroView::changeForGotEnemy() {
    if (m_bIsSafeTime) {
        return;
    }
    m_bIsSafeTime = true;
    DataUtil::iCurrentBlood -= 1;
    // On the last life no timer is started, so m_bIsSafeTime stays true and further hits take
    // nothing.
    if (DataUtil::iCurrentBlood > 0) {
        AudioUtil::playSound("sound/losealife.mp3", false);
        // Runs alongside the blink below; both last 3 s, so change them together or the blinking
        // will no longer show when the hero is safe.
        runAction(
            engine::Sequence::create(engine::DelayTime::create(3.0f),
                                     engine::CallFunc::create([this] { m_bIsSafeTime = false; })));
        runAction(engine::Blink::create(3.0f, 10));
    }
}

void HeroView::killEnemy() {
    DataUtil::bIsShowDialog = true;
    // The jump has no net displacement, so the hero lands where it started. The flag is cleared by
    // the callback at the end, so stopping the hero's actions mid-bounce would leave it set.
    m_pHeroView->runAction(engine::Sequence::create(
        engine::JumpBy::create(0.5f, engine::Vec2(0, 0), 50, 1),
        engine::CallFunc::create([] { DataUtil::bIsShowDialog = false; })));
}

bool HeroView::getIsSafeTime() const {
    return m_bIsSafeTime;
}
