#pragma once

#include "engine/base/Geometry.h"
#include "game/app/AnimationFrames.h"

#include <vector>

class EnemyView;

// One kind of enemy: what places it on a map, how it is made and where it stands, and the
// frames it moves with. The map's spawning and the animation catalogue read nothing else,
// so a new kind is its own class plus a row in EnemyKinds.cpp. The level tools read the
// name and codes too (the checker links this table; the Python tools read its rows).
struct EnemyKind {
    const char* name;           // the level tools' word for it: "snail"
    std::vector<int> tileCodes; // the "land" codes that place it (none: no map places it)
    EnemyView* (*create)();
    engine::Vec2 offset; // in cells, from the marker cell's lower-left corner to its position
    int z;               // among the map's children
    AnimationFrames animation;
};

// Every kind, in the order the animation catalogue builds their animations.
const std::vector<EnemyKind>& enemyKinds();
// The kind a "land" code places, or nullptr when the code places no enemy.
const EnemyKind* enemyKindForTile(int code);
