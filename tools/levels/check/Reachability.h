#pragma once

#include "tools/levels/check/HeroSim.h"
#include "tools/levels/check/LevelGrid.h"

#include <set>
#include <vector>

namespace levelcheck {

// Where the hero can get on a map without enemies: a search over the places it can stand,
// joined by runs and jumps simulated frame by frame with the game's rules. A move is a run
// of some frames, then maybe a jump, maybe a second jump in the air, letting go of the
// direction at some point or steering late, until the hero stands again.
class Reachability {
public:
    struct Result {
        bool completed = false; // some run passes the end point
        float furthestX = 0;    // furthest position any safe run reached
        int standingPlaces = 0; // distinct places searched
        std::set<Cell> coinsTouched;
        std::set<Cell> coinsOnFinishingRuns; // touched by a run that can still reach the end
    };

    explicit Reachability(const LevelGrid& grid) : grid_(grid), sim_(grid) {}

    // `everything` searches every reachable place (for the coins); otherwise it stops at the
    // first run that passes the end point.
    Result explore(bool everything) const;

private:
    struct Move {
        int dir = 0;      // -1 left, 0 none, 1 right: held from the start
        int walk = 0;     // frames before the jump (or of the run for a plain run)
        bool jump = true; // a jump at frame `walk`
        int second = 0;   // frames after the jump for the second one, 0 for none
        int letGo = 0;    // frames after the jump to let go of the direction, 0 never
        int lateDir = 0;  // direction pressed in the air, for a jump straight up
        int lateAt = 0;   // frames after the jump to press it
        bool keep = true; // a plain run keeps holding its direction at its end
    };
    struct Landing {
        Outcome outcome = Outcome::Failed;
        HeroState hero;
        int held = 0;
        std::vector<Cell> coins;
        float furthestX = 0;
    };
    static std::vector<Move> moves();
    Landing play(HeroState hero, int held, const Move& move) const;

    const LevelGrid& grid_;
    HeroSim sim_;
};

} // namespace levelcheck
