#pragma once

#include "tools/levels/check/LevelGrid.h"

#include <vector>

namespace levelcheck {

// The hero's movement state between two frames: the level screen's speeds and hold flags and
// the hero's jump flags. The position is the middle of the feet, in map pixels.
struct HeroState {
    float x = 0;
    float y = 0;
    float speedX = 0;
    float boost = 0;
    float speedY = 0;
    bool jumping = false;
    bool doubleJump = false;
    bool left = false;
    bool right = false;
    bool jumpRequest = false;
};

enum class Control { Left, Right, Jump };

enum class Outcome { Playing, Completed, Failed };

struct StepResult {
    Outcome outcome = Outcome::Playing;
    bool landed = false; // the feet probe put the hero on a floor in this frame
};

// The game's frame step for the hero alone, on a map without enemies: control, the four probe
// groups, the move, the end tests and gravity, in the game's order and in single precision.
class HeroSim {
public:
    // The grid is not copied: it must outlive the simulation.
    explicit HeroSim(const LevelGrid& grid) : grid_(grid) {}

    // Where the map puts the hero (HeroPhysics::kStartX, kStartY from its marker).
    HeroState start() const;

    // A control going down or up before a frame, as the level screen's handlers take it.
    static void press(HeroState& hero, Control control);
    static void release(HeroState& hero, Control control);

    // One frame. Coin cells that a probe touches are appended to `coins` when given.
    StepResult step(HeroState& hero, std::vector<Cell>* coins = nullptr) const;

private:
    struct Probe {
        int code;
        float cornerX; // lower-left corner of the probed cell
        float cornerY;
        Cell cell;
    };
    Probe probe(float x, float y, int rowShift) const;
    void control(HeroState& hero) const;
    void sides(HeroState& hero, std::vector<Cell>* coins) const;
    void head(HeroState& hero, std::vector<Cell>* coins) const;
    bool feet(HeroState& hero, std::vector<Cell>* coins, bool& landed) const;

    const LevelGrid& grid_;
};

} // namespace levelcheck
