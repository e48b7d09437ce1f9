#pragma once

#include "game/app/AnimationType.h"
#include "game/enemies/EnemyView.h"

// What the snail, the crab and the hedgehog share: walking by a fixed step per frame,
// turning at walls and ledges, falling, and dying over water.
class EnemyWalker : public EnemyView {
public:
    // Runs the walk animation with the flip of the current direction; starts the step.
    void launchEnemy() override;
    void update(float dt) override;
    // Until it first comes into view it only waits.
    bool canSleep() const override { return m_enemyState == EnemyState::Waiting; }

    // On the ground: turns at the map's left edge and at tiles (solid or water) beside it.
    void enemyCollistionH();
    // Probes under the leading bottom corner: lands, dies over water, turns at a ledge.
    void enemyCollistionV();

    // Frames in which the vertical probe found ground, since creation or the last ledge turn.
    int m_iGroundCount;

protected:
    // artFacesLeft: the body is flipped while moving right instead of left.
    EnemyWalker(AnimationType walk, bool artFacesLeft);

    void turnRight(const engine::Vec2& to);
    void turnLeft(const engine::Vec2& to);
    // Shows the dead frame after stopping everything, as stomped walkers do.
    void stopAsStomped();

private:
    void walkWithFlip(bool movingRight);

    AnimationType m_walkAnimation;
    bool m_bArtFacesLeft;
};
