/*
 * Moves the hero over a tile grid frame by frame. What changes between frames sits in the caller's
 * HeroState, so a caller can copy a state and try different inputs from it. In step the controls
 * set the speeds, then the side, head and feet probes correct position and speed against the
 * tiles. The move comes after them, so an overlap it causes is resolved in the next frame.
 */
#include "tools/levels/check/HeroSim.h"

#include "game/level/HeroPhysics.h"

#include <cmath>

namespace levelcheck {

namespace {

// The head and feet groups probe every pixel from 6 to 58 across the box: at most two
// columns, the left one first. The first probe and, in another column, the last stand for
// them all.
struct Span {
    float x[2];
    int count;
    const float* begin() const { return x; }
    const float* end() const { return x + count; }
};

// With a 64-pixel box and 64-pixel cells, px = 96 gives ends 70 and 122, both in column 1: one
// probe. px = 128 gives 102 and 154, columns 1 and 2: two probes.
Span spanEnds(float px) {
    const float first = px - HeroPhysics::kWidth / 2 + 6;
    const float last = px - HeroPhysics::kWidth / 2 + (HeroPhysics::kWidth - 6);
    return {{first, last},
            std::trunc(first / kMapCellSize) == std::trunc(last / kMapCellSize) ? 1 : 2};
}

} // namespace

HeroState HeroSim::start() const {
    HeroState hero;
    const Cell marker = grid_.heroStarts().empty() ? Cell{} : grid_.heroStarts().front();
    hero.x = static_cast<float>(marker.col) * kMapCellSize + HeroPhysics::kStartX;
    hero.y =
        static_cast<float>(grid_.height() - 1 - marker.row) * kMapCellSize + HeroPhysics::kStartY;
    return hero;
}

void HeroSim::press(HeroState& hero, Control control) {
    switch (control) {
    case Control::Left:
        hero.left = true;
        break;
    case Control::Right:
        hero.right = true;
        break;
    case Control::Jump:
        hero.jumpRequest = true;
        break;
    }
}

void HeroSim::release(HeroState& hero, Control control) {
    if (control == Control::Jump) {
        hero.jumpRequest = false;
        return;
    }
    (control == Control::Left ? hero.left : hero.right) = false;
    // Stops the run even if the other direction is still held; the next control() restores that
    // speed, with the boost growing from zero.
    hero.speedX = 0;
    hero.boost = 0;
}

HeroSim::Probe HeroSim::probe(float x, float y, int rowShift) const {
    const float rows = static_cast<float>(grid_.height());
    const float col = std::trunc(x / kMapCellSize);
    // Rows count from the top, y from the bottom. With 10 rows and y = 120, trunc(9 - 1.875) is
    // row 7, whose lower edge is 128; a shift of 1 gives row 8, spanning 64 to 128, the cell that
    // holds y.
    const float row = std::trunc((rows - 1) - y / kMapCellSize) + static_cast<float>(rowShift);
    Probe p{kTileTypeEmpty, col * kMapCellSize, ((rows - 1) - row) * kMapCellSize, {0, 0}};
    // Tested before the casts to int; outside the map reads as empty, so nothing there blocks or
    // carries the hero.
    if (row >= rows || col >= static_cast<float>(grid_.width()) || row < 0 || col < 0) {
        return p;
    }
    p.cell = {static_cast<int>(col), static_cast<int>(row)};
    p.code = grid_.code(p.cell.col, p.cell.row);
    return p;
}

void HeroSim::control(HeroState& hero) const {
    if (hero.left) {
        hero.speedX = -HeroPhysics::kRunSpeed;
        if (hero.boost > -HeroPhysics::kMaxBoost) {
            hero.boost -= HeroPhysics::kRunAccel;
        }
    }
    if (hero.right) {
        hero.speedX = HeroPhysics::kRunSpeed;
        if (hero.boost < HeroPhysics::kMaxBoost) {
            hero.boost += HeroPhysics::kRunAccel;
        }
    }
    // After a double jump a new request stays pending until feet() clears the flags, then fires in
    // the frame after landing unless released.
    if (hero.jumpRequest && !hero.doubleJump) {
        if (hero.jumping) {
            hero.doubleJump = true;
        }
        hero.jumping = true;
        hero.jumpRequest = false;
        hero.speedY = HeroPhysics::kJumpSpeed;
    }
}

void HeroSim::sides(HeroState& hero, std::vector<Cell>* coins) const {
    for (bool right : {true, false}) {
        const float px = hero.x;
        const float py = hero.y;
        const float x = right ? px + HeroPhysics::kWidth / 2 : px - HeroPhysics::kWidth / 2;
        for (int i = 0; i < HeroPhysics::kHeight - 64; i += 33) {
            const Probe p = probe(x, py + static_cast<float>(i), 0);
            // For a wall in column 15, from 960 to 1024, the right side stops at 960 (x = 928) and
            // the left side at 1024 (x = 1056).
            if (isBlockingTile(p.code)) {
                hero.x = right ? p.cornerX - HeroPhysics::kWidth / 2
                               : p.cornerX + HeroPhysics::kWidth / 2 + 64;
            } else if (p.code == kTileTypeCoin && coins) {
                // The grid keeps its coins, so later probes or frames can append the same cell
                // again.
                coins->push_back(p.cell);
            }
        }
    }
}

void HeroSim::head(HeroState& hero, std::vector<Cell>* coins) const {
    const float px = hero.x;
    const float py = hero.y;
    for (float x : spanEnds(px)) {
        const Probe p = probe(x, py + HeroPhysics::kHeight - 50, 0);
        if (isBlockingTile(p.code)) {
            if (hero.speedY > 0) {
                hero.speedY = 0;
                hero.y = p.cornerY - HeroPhysics::kHeight;
            }
        } else if (p.code == kTileTypeCoin && coins) {
            coins->push_back(p.cell);
        }
    }
}

bool HeroSim::feet(HeroState& hero, std::vector<Cell>* coins, bool& landed) const {
    const float px = hero.x;
    const float py = hero.y;
    bool water = false;
    for (float x : spanEnds(px)) {
        const Probe p = probe(x, py, 1);
        if (isSolidTile(p.code)) {
            // Rising feet pass through a floor. A standing hero lands anew frame after frame,
            // because gravity leaves speedY below zero.
            if (hero.speedY < 0) {
                hero.speedY = 0;
                hero.y = p.cornerY + kMapCellSize;
                hero.jumping = false;
                hero.doubleJump = false;
                landed = true;
            }
        } else if (p.code == kTileTypeWater) {
            water = true;
        } else if (p.code == kTileTypeCoin && coins) {
            coins->push_back(p.cell);
        }
    }
    return water;
}

StepResult HeroSim::step(HeroState& hero, std::vector<Cell>* coins) const {
    StepResult result;
    control(hero);
    sides(hero, coins);
    head(hero, coins);
    const bool water = feet(hero, coins, result.landed);
    const float s = hero.speedX + hero.boost;
    if (hero.x > HeroPhysics::kLeftStop || s > 0) {
        hero.x += s;
    }
    hero.y += hero.speedY;
    // Water under either foot probe fails the run even if the other finds ground, and it outranks
    // the finish.
    if (water) {
        result.outcome = Outcome::Failed;
    } else if (hero.x > grid_.pixelWidth() - HeroPhysics::kFinishMargin) {
        result.outcome = Outcome::Completed;
    } else if (hero.y <= HeroPhysics::kFallLimit) {
        result.outcome = Outcome::Failed;
    }
    // Applied after the move, so an unobstructed jump rises by the full kJumpSpeed in its first
    // frame.
    hero.speedY -= HeroPhysics::kGravity;
    return result;
}

} // namespace levelcheck
