#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game/enemies/EnemyCodes.h"
#include "game/enemies/EnemyState.h"

#include <cstdint>

// The base of every moving thing of a level other than the hero. The node's position is the
// middle of the enemy's feet; activation, contact boxes and tile probes use the position and
// m_enemySize only, whatever the anchor. Positions are map positions (children of the map).
class EnemyView : public engine::Node {
public:
    // Stores s; Dead also stops the body's actions, the per-frame step, and hides the node.
    void setEnemyState(EnemyState s);
    EnemyState getEnemyState() const { return m_enemyState; }
    int getEnemyType() const { return m_iEnemyType; }
    // Stops the body's actions, then the node's (the map's pause).
    void stopEnemyAction();
    // Becomes Active once the enemy's horizontal extent reaches into the window.
    void checkState();

    // Stomp when a falling hero's feet meet the head, hurt on body contact, else none.
    virtual int checkCollisionWithHero();
    // Dead at once, stopped, hidden 0.3 s later.
    virtual void forKilledByHero();
    // Starts the kind's animation and its per-frame step; called again on every resume.
    virtual void launchEnemy() = 0;

    // True while the enemy, far from the view, would only repeat itself: its step and its
    // actions may then sleep (a walker still waiting, a hornet in flight).
    virtual bool canSleep() const { return false; }
    // The span of map x the enemy's body covers while it repeats itself.
    virtual float reachLeft() const { return position().x - m_enemySize.width / 2; }
    virtual float reachRight() const { return position().x + m_enemySize.width / 2; }
    // Suspends the enemy far from the view (its per-frame step and its own actions pause,
    // and it is not drawn; its body's animation goes on) or resumes it, placed where it
    // would be had it never slept (wokeAfter).
    void setAsleep(bool asleep);
    bool isAsleep() const { return m_bAsleep; }
    // Where the enemy is this frame: its position, or where a sleeping enemy would be now.
    virtual engine::Vec2 currentPosition() const { return position(); }

    // Lands on solid tiles under the position, applies gravity; Dead over water or below 0.
    void enemyCollistionV();
    // Turns away from solid or water tiles at either side, halving the speed.
    void enemyCollistionH();

    int m_iDirection; // 0 moving left, 1 moving right
    float m_fSpeedX;  // pixels per frame, negative to the left
    float m_fSpeed;   // base speed the kinds derive m_fSpeedX from
    float m_fSpeedY;  // pixels per frame, negative downward
    float m_fGravity; // taken from m_fSpeedY in each frame off the ground
    engine::Size m_enemySize;
    EnemyState m_enemyState;
    int m_iEnemyType;
    engine::Sprite* m_pEnemySprite; // the body, a child of the node
    engine::RefPtr<engine::SpriteFrame> m_pDeadFrame;
    bool m_bOnGround;

protected:
    EnemyView();
    ~EnemyView() override;

    // The body sprite from a frame of the sheets, anchored at its lower-left corner and
    // added as the only child of a node sized to m_enemySize.
    void initBody(const std::string& frameName);

    // The contact boxes, in map coordinates.
    static engine::Rect heroBodyBox(const engine::Node& hero);
    static engine::Rect heroFeetBox(const engine::Node& hero);
    engine::Rect enemyBodyBox() const;
    engine::Rect enemyHeadBox() const;
    // Body contact only, marking the enemy Dead until its next frame (hedgehog, hornet).
    int touchHurtsHero();
    // Just woken after `frames` frames asleep. An enemy that waits stands still meanwhile,
    // so by default there is nothing to do.
    virtual void wokeAfter(std::uint64_t frames) { (void)frames; }
    // Frames since it fell asleep (0 while awake).
    std::uint64_t framesAsleep() const;

private:
    bool m_bAsleep = false;
    bool m_bShownBeforeSleep = true;
    std::uint64_t m_iAsleepSince = 0; // the Director's frame count when it fell asleep
};
