#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game/level/HeroDirection.h"

// The player's character: a node carrying one sprite that shows the current pose. The level
// screen moves it and resolves its collisions; the node's position is the middle of the feet.
class HeroView : public engine::Node {
public:
    // A new hero in the standing-right pose; it becomes the hero singleton. Autoreleased.
    static HeroView* create();
    // The most recently created hero (it outlives its level until the next one replaces it).
    static HeroView* getHeroInstance();

    // Sizes the node to the hero's box and adds the sprite child showing "run1.png".
    void heroInit();

    HeroDirection getHeroState() const;
    // Changes the pose; the current pose again, or anything after Dead, changes nothing.
    void setHeroState(HeroDirection state);
    // Loses a life unless safe; with lives left, 3 s of blinking invulnerability follow.
    void changeForGotEnemy();
    // The 0.5 s bounce after a stomp, during which the level's steps are suspended.
    void killEnemy();
    bool getIsSafeTime() const;

    static HeroView* m_pHeroView;

    bool m_bIsFaceRight;
    bool m_bIsJumping;
    bool m_bIsDoubleJump;
    bool m_bIsSafeTime;
    engine::Sprite* m_pHeroSprite;
    engine::RefPtr<engine::SpriteFrame> m_pJumpFrame1;
    engine::RefPtr<engine::SpriteFrame> m_pJumpFrame2;
    engine::RefPtr<engine::SpriteFrame> m_pRunFrame;
    engine::RefPtr<engine::SpriteFrame> m_pHeroDeadFrame;
    engine::Size m_heroSize;
    HeroDirection m_heroState;

protected:
    HeroView();
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    ~HeroView() override;
};
