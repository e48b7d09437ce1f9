#pragma once

#include "game/map/TileType.h"

// The hero's movement numbers, per frame in map pixels. The level screen plays by them and
// the level checker simulates with them, so a change here reaches both.
struct HeroPhysics {
    static constexpr float kRunSpeed = 1.5f;
    // The boost grows by kRunAccel each held frame while below kMaxBoost.
    static constexpr float kRunAccel = 0.05f;
    static constexpr float kMaxBoost = 3.5f;
    static constexpr float kJumpSpeed = 13;
    static constexpr float kGravity = 0.45f;
    // The hero's box; its position is the middle of the feet.
    static constexpr float kWidth = 64;
    static constexpr float kHeight = 100;
    // Where the map puts the hero, from its start marker cell's lower-left corner: two cells
    // right and 50 up, from where it drops to the floor.
    static constexpr float kStartX = 2 * kMapCellSize;
    static constexpr float kStartY = 50;
    // Moving left stops at this x, so the hero cannot leave the map's left edge.
    static constexpr float kLeftStop = 40;
    // The level is finished this far short of the map's right edge...
    static constexpr float kFinishMargin = 120;
    // ...and lost once the feet are this low.
    static constexpr float kFallLimit = -5;
};
