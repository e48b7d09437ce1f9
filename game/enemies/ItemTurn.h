#pragma once

#include "game/enemies/EnemyView.h"

// The heart released by a gold block: slides along the ground at 1.3 pixels per frame,
// turns at walls, falls off ledges, and gives the hero a life when touched.
class ItemTurn : public EnemyView {
public:
    static ItemTurn* create() { return engine::create<ItemTurn>(); }
    ItemTurn();

    // Starts the per-frame step; no animation.
    void launchEnemy() override;
    void update(float dt) override;
    // On the ground: turns at tiles (solid or water) on either side, keeping its speed.
    void enemyCollistionH();
    // Any contact with the hero body: Dead and kContactPickup.
    int checkCollisionWithHero() override;
};
