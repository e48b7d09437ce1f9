#pragma once

#include "game/enemies/EnemyWalker.h"

// The spiked walker: it cannot be stomped, every touch hurts the hero.
class EnemyHedgehog : public EnemyWalker {
public:
    static EnemyHedgehog* create() { return engine::create<EnemyHedgehog>(); }
    EnemyHedgehog();

    // Body contact hurts and marks the hedgehog Dead until its next frame re-activates it.
    int checkCollisionWithHero() override;
};
