#pragma once

#include "game/enemies/EnemyWalker.h"

// The fast walker drawn with the mouse frames; stomped, it drops out of the screen.
class EnemySnail : public EnemyWalker {
public:
    static EnemySnail* create() { return engine::create<EnemySnail>(); }
    EnemySnail();

    // Dead frame, a 500-pixel drop over 2 s, then hidden.
    void forKilledByHero() override;
};
