#pragma once

#include "game/enemies/EnemyWalker.h"

// The slow walker; it starts ready to turn at the first ledge. No level places one.
class EnemyCrab : public EnemyWalker {
public:
    static EnemyCrab* create() { return engine::create<EnemyCrab>(); }
    EnemyCrab();

    // "crabdead.png" for 0.5 s, then hidden.
    void forKilledByHero() override;
};
