/*
 * Holds the one table of enemy kinds, tying each name to its map tile codes, a function that
 * creates it and its animation frames. Looking up a tile code searches that table, so a new kind
 * needs only a new row here.
 */
#include "game/enemies/EnemyKinds.h"

#include "game/enemies/EnemyCrab.h"
#include "game/enemies/EnemyHedgehog.h"
#include "game/enemies/EnemyHornet.h"
#include "game/enemies/EnemySnail.h"
#include "game/map/TileType.h"

#include <algorithm>

const std::vector<EnemyKind>& enemyKinds() {
    // Built on the first call and kept until the process ends, so pointers to its rows stay valid.
    static const std::vector<EnemyKind> kinds = {
        {"snail",
         {kTileTypeSnail, kTileTypeSnailAlt},
         [] { return static_cast<EnemyView*>(EnemySnail::create()); },
         {0, 0},
         2,
         {AnimationType::Mouse, "mouse%d.png", 6, 0.1f}},
        {"crab",
         {},
         [] { return static_cast<EnemyView*>(EnemyCrab::create()); },
         {0, 0},
         1,
         {AnimationType::Crab, "crab%d.png", 9, 0.1f}},
        {"hornet",
         {kTileTypeHornet},
         [] { return static_cast<EnemyView*>(EnemyHornet::create(500)); },
         {0, 1}, // flies a cell above its marker
         1,
         {AnimationType::Bird, "bird%d.png", 8, 0.1f}},
        {"hedgehog",
         {kTileTypeHedgehog},
         [] { return static_cast<EnemyView*>(EnemyHedgehog::create()); },
         {0, 0},
         1,
         {AnimationType::Spikey, "spikey%d.png", 8, 0.1f}},
    };
    return kinds;
}

// The first row listing the code wins, so a code should stand in one row only. The crab lists none
// and is never returned; an unknown code gives nullptr.
const EnemyKind* enemyKindForTile(int code) {
    for (const EnemyKind& kind : enemyKinds()) {
        if (std::find(kind.tileCodes.begin(), kind.tileCodes.end(), code) != kind.tileCodes.end()) {
            return &kind;
        }
    }
    return nullptr;
}
