#pragma once

#include "tools/levels/check/LevelGrid.h"

#include <string>
#include <vector>

namespace levelcheck {

// What the game needs of a map before anyone plays it, and whether the rules of movement
// let the hero finish it and earn three stars.
struct Findings {
    std::vector<std::string> faults;   // the level cannot be played as it is
    std::vector<std::string> warnings; // worth a look
    int coins = 0;
    int coinsOnFinishingRuns = 0;
    int places = 0;
};

class LevelRules {
public:
    // The rules that need no play: size, hero start, markers walled in or buried.
    static void checkLayout(const LevelGrid& grid, Findings& out);
    // Searches the hero's runs: the end point, and the coins that finishing runs can take.
    static void checkPlay(const LevelGrid& grid, Findings& out);
    static Findings check(const LevelGrid& grid);
};

} // namespace levelcheck
