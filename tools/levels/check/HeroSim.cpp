/*
 * Advances the hero one frame at a time against a grid of tile codes. Key presses only set flags
 * in the caller's HeroState; the next step turns them into speeds, corrects the position against
 * solid cells at the sides, head and feet, then moves, judges the outcome and applies gravity. The
 * simulation keeps no state between frames, so a state can be copied and played on in several
 * ways. Map y grows upwards while grid rows grow downwards, and the probe converts between them.
 */
#include "tools/levels/check/HeroSim.h"

#include <cmath>

namespace levelcheck {

namespace {

// The level screen's numbers and the hero's box.
constexpr float kRunSpeed = 1.5f;
constexpr float kRunAccel = 0.05f;
constexpr float kMaxBoost = 3.5f;
// Gravity is taken off after each move, so a free jump rises 13 + 12.55 + ... + 0.4 = 194.3 pixels
// in 29 frames, just over three cells.
constexpr float kJumpSpeed = 13;
constexpr float kGravity = 0.45f;
constexpr float kCell = 64;
constexpr float kWidth = 64;
constexpr float kHeight = 100;

// The head and feet groups probe every pixel from 6 to 58 across the box: at most two
// columns, the left one first. The first probe and, in another column, the last stand for
// them all.
struct Span {
    float x[2];
    int count;
    const float* begin() const { return x; }
    const float* end() const { return x + count; }
};

Span spanEnds(float px) {
    // The ends lie 26 pixels either side of the middle: px 100 gives 74 and 126, both in column 1,
    // so one probe is enough; px 110 gives 84 and 136, in columns 1 and 2.
    const float first = px - kWidth / 2 + 6;
    const float last = px - kWidth / 2 + (kWidth - 6);
    return {{first, last}, std::trunc(first / kCell) == std::trunc(last / kCell) ? 1 : 2};
}

} // namespace

HeroState HeroSim::start() const {
    HeroState hero;
    const Cell marker = grid_.heroStarts().empty() ? Cell{} : grid_.heroStarts().front();
    hero.x = static_cast<float>(marker.col) * kCell + 128;
    hero.y = static_cast<float>(grid_.height() - 1 - marker.row) * kCell + 50;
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
    // Letting go of either direction stops the run dead, even while the other is held; that one
    // then builds its boost up from zero.
    hero.speedX = 0;
    hero.boost = 0;
}

HeroSim::Probe HeroSim::probe(float x, float y, int rowShift) const {
    const float rows = static_cast<float>(grid_.height());
    const float col = std::trunc(x / kCell);
    // Without a shift this is the row above the one holding y: with 10 rows, y 120 gives 7.125, so
    // row 7, though y lies in row 8. The feet pass a shift of 1 to get row 8, and still get it at
    // y 128, exactly on its top, which keeps a standing hero on its floor.
    const float row = std::trunc((rows - 1) - y / kCell) + static_cast<float>(rowShift);
    Probe p{kEmpty, col * kCell, ((rows - 1) - row) * kCell, {0, 0}};
    if (row >= rows || col >= static_cast<float>(grid_.width()) || row < 0 || col < 0) {
        return p;
    }
    p.cell = {static_cast<int>(col), static_cast<int>(row)};
    p.code = grid_.code(p.cell.col, p.cell.row);
    return p;
}

void HeroSim::control(HeroState& hero) const {
    if (hero.left) {
        hero.speedX = -kRunSpeed;
        if (hero.boost > -kMaxBoost) {
            hero.boost -= kRunAccel;
        }
    }
    // Comes after left, so right sets the speed when both are held.
    if (hero.right) {
        hero.speedX = kRunSpeed;
        if (hero.boost < kMaxBoost) {
            hero.boost += kRunAccel;
        }
    }
    if (hero.jumpRequest && !hero.doubleJump) {
        if (hero.jumping) {
            hero.doubleJump = true;
        }
        hero.jumping = true;
        hero.jumpRequest = false;
        hero.speedY = kJumpSpeed;
    }
}

void HeroSim::sides(HeroState& hero, std::vector<Cell>* coins) const {
    for (bool right : {true, false}) {
        // Read again for each side, so the left probes start from where the right ones pushed the
        // hero.
        const float px = hero.x;
        const float py = hero.y;
        const float x = right ? px + kWidth / 2 : px - kWidth / 2;
        for (int i = 0; i < kHeight - 64; i += 33) {
            const Probe p = probe(x, py + static_cast<float>(i), 0);
            if (p.code >= kGround && p.code <= kWater) {
                hero.x = right ? p.cornerX - kWidth / 2 : p.cornerX + kWidth / 2 + 64;
            } else if (p.code == kCoin && coins) {
                coins->push_back(p.cell);
            }
        }
    }
}

void HeroSim::head(HeroState& hero, std::vector<Cell>* coins) const {
    const float px = hero.x;
    const float py = hero.y;
    for (float x : spanEnds(px)) {
        const Probe p = probe(x, py + kHeight - 50, 0);
        if (p.code >= kGround && p.code <= kWater) {
            if (hero.speedY > 0) {
                hero.speedY = 0;
                hero.y = p.cornerY - kHeight;
            }
        } else if (p.code == kCoin && coins) {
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
        if (p.code >= kGround && p.code <= kGoldBlock) {
            // Gravity leaves speedY at -0.45 after a frame of standing, so a resting hero lands
            // again in each frame; a jump just begun has speedY 13 and is not pulled back.
            if (hero.speedY < 0) {
                hero.speedY = 0;
                hero.y = p.cornerY + kCell;
                hero.jumping = false;
                hero.doubleJump = false;
                landed = true;
            }
        } else if (p.code == kWater) {
            water = true;
        } else if (p.code == kCoin && coins) {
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
    if (hero.x > 40 || s > 0) {
        hero.x += s;
    }
    hero.y += hero.speedY;
    // Water is judged first: with one foot on a floor and the other in water the frame both lands
    // and fails.
    if (water) {
        result.outcome = Outcome::Failed;
    } else if (hero.x > grid_.pixelWidth() - 120) {
        result.outcome = Outcome::Completed;
    } else if (hero.y <= -5) {
        result.outcome = Outcome::Failed;
    }
    hero.speedY -= kGravity;
    return result;
}

} // namespace levelcheck
