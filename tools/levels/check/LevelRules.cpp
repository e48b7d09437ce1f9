/*
 * Judges a level grid and collects its faults and warnings as text. check() runs the layout rules
 * first and searches the hero's runs only when there is exactly one hero start. Both steps add to
 * the same Findings, and the star rule in checkPlay() reads the coin count that checkLayout()
 * stored, so that order must be kept. Finding a fault does not end the layout rules, so one pass
 * reports them together.
 */
#include "tools/levels/check/LevelRules.h"

#include "game/enemies/EnemyKinds.h"
#include "game/level/HeroPhysics.h"
#include "tools/levels/check/Reachability.h"

#include <cmath>
#include <cstdio>

namespace levelcheck {

namespace {

constexpr int kMaxRows = 99;         // sprites are tagged column * 100 + row
constexpr double kThreeStars = 0.81; // share of the coin value a third star needs, exceeded

std::string at(const char* what, const Cell& cell) {
    char text[96];
    std::snprintf(text, sizeof text, "%s at column %d, row %d", what, cell.col, cell.row);
    return text;
}

// The code must come from a cell in markers(): the default case dereferences the enemy kind, which
// other codes need not have.
const char* markerName(int code) {
    switch (code) {
    case kTileTypeHeroStart:
        return "hero start";
    case kTileTypeGoldBlock:
        return "gold block";
    case kTileTypeCoin:
        return "coin";
    default: // the markers are these and the enemies'
        return enemyKindForTile(code)->name;
    }
}

// One open side is enough to pass; diagonal neighbours are not looked at.
bool walledIn(const LevelGrid& grid, const Cell& c) {
    return grid.solid(c.col - 1, c.row) && grid.solid(c.col + 1, c.row) &&
           grid.solid(c.col, c.row - 1) && grid.solid(c.col, c.row + 1);
}

// The cells the hero's box covers where the map puts it: its feet's middle is
// HeroPhysics::kStartX right of the marker cell's left edge, kStartY above its bottom.
bool heroStartsInGround(const LevelGrid& grid, const Cell& c) {
    // floor() matters for offsets left of the marker cell: half a cell to the left gives -1, where
    // a plain cast would give 0.
    const auto cell = [](float x) { return static_cast<int>(std::floor(x / kMapCellSize)); };
    const int left = c.col + cell(HeroPhysics::kStartX - HeroPhysics::kWidth / 2);
    // The box's far edge is exclusive, hence the - 1: with cells 64 wide, a box ending at 64
    // covers column 0 only.
    const int right = c.col + cell(HeroPhysics::kStartX + HeroPhysics::kWidth / 2 - 1);
    // Heights grow upward but rows are numbered downward, so the offsets are subtracted and `top`
    // is the smaller row.
    const int bottom = c.row - cell(HeroPhysics::kStartY);
    const int top = c.row - cell(HeroPhysics::kStartY + HeroPhysics::kHeight - 1);
    for (int col = left; col <= right; ++col) {
        for (int row = top; row <= bottom; ++row) {
            if (grid.solid(col, row)) {
                return true;
            }
        }
    }
    return false;
}

bool hasFloor(const LevelGrid& grid, int col) {
    for (int row = 0; row < grid.height(); ++row) {
        if (grid.floor(col, row)) {
            return true;
        }
    }
    return false;
}

// What stops the hero at the last column it reaches: a run of columns with no floor at all
// there or right after it, or else the ground rising.
std::string beyond(const LevelGrid& grid, int col) {
    // With floor up to column 9 and again from 13, a hero stopped at 9 starts the count at 10 and
    // gets a gap of 3. If its own column has no floor, the count starts there. The map's right
    // edge also ends it.
    int c = hasFloor(grid, col) ? col + 1 : col;
    const int first = c;
    while (c < grid.width() && !hasFloor(grid, c)) {
        ++c;
    }
    return c > first ? ": beyond it a gap of " + std::to_string(c - first) + " columns"
                     : ": beyond it a wall or a climb too high";
}

} // namespace

void LevelRules::checkLayout(const LevelGrid& grid, Findings& out) {
    // A row of 100 would make tags collide: column 1, row 100 gives 200, as does column 2, row 0.
    if (grid.height() > kMaxRows) {
        out.faults.push_back(std::to_string(grid.height()) + " rows; a map has at most " +
                             std::to_string(kMaxRows));
    }
    if (grid.heroStarts().size() != 1) {
        out.faults.push_back(std::to_string(grid.heroStarts().size()) +
                             " hero starts; a map has exactly one");
    }
    out.coins = static_cast<int>(grid.coins().size());
    for (const Cell& cell : grid.markers()) {
        const int code = grid.landCode(cell.col, cell.row);
        // The hero start is tested by the cells its box covers, the other markers by their four
        // neighbours. A gold block that is walled in gets that fault alone, not the one about the
        // ground below too.
        if (code == kTileTypeHeroStart ? heroStartsInGround(grid, cell) : walledIn(grid, cell)) {
            out.faults.push_back(at(markerName(code), cell) + " is inside solid ground");
        } else if (code == kTileTypeGoldBlock && grid.solid(cell.col, cell.row + 1)) {
            out.faults.push_back(at("gold block", cell) +
                                 " has solid ground under it: it can never be bumped");
        }
    }
}

void LevelRules::checkPlay(const LevelGrid& grid, Findings& out) {
    // The full search is needed for the coins; stopping at the first finishing run would leave
    // some uncounted.
    const Reachability::Result result = Reachability(grid).explore(true);
    out.places = result.standingPlaces;
    out.coinsOnFinishingRuns = static_cast<int>(result.coinsOnFinishingRuns.size());
    if (!result.completed) {
        // Pixels to a column, fraction dropped: with cells 64 wide, x 700 is column 10.
        const int col = static_cast<int>(result.furthestX / kMapCellSize);
        out.faults.push_back(
            "the end point cannot be reached: no run gets past column " + std::to_string(col) +
            " (x " + std::to_string(static_cast<int>(result.furthestX)) + ")" + beyond(grid, col));
        // The coin warnings and the star rule are about runs that finish, so they are left out
        // when none does.
        return;
    }
    for (const Cell& coin : grid.coins()) {
        if (!result.coinsOnFinishingRuns.count(coin)) {
            out.warnings.push_back(
                at(result.coinsTouched.count(coin) ? "coin" : "unreachable coin", coin) +
                (result.coinsTouched.count(coin) ? " is only on runs that cannot finish"
                                                 : " is touched by no run"));
        }
    }
    // The share must be exceeded: of 10 coins, 8 are too few against 8.1 and 9 are enough. A map
    // without coins is exempt, as 0 > 0 would otherwise report a fault.
    if (out.coins > 0 && !(out.coinsOnFinishingRuns > kThreeStars * out.coins)) {
        out.faults.push_back(
            "three stars cannot be earned: " + std::to_string(out.coinsOnFinishingRuns) + " of " +
            std::to_string(out.coins) + " coins lie on runs that finish");
    }
}

Findings LevelRules::check(const LevelGrid& grid) {
    Findings out;
    checkLayout(grid, out);
    // Without a single start the search is skipped, its counts stay 0, and the layout fault
    // already tells why.
    if (grid.heroStarts().size() == 1) {
        checkPlay(grid, out);
    }
    return out;
}

} // namespace levelcheck
