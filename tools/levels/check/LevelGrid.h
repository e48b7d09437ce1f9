#pragma once

#include "game/map/TileType.h"

#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

struct Cell {
    int col = 0;
    int row = 0; // 0 is the top row
    bool operator==(const Cell& o) const { return col == o.col && row == o.row; }
    bool operator<(const Cell& o) const { return col != o.col ? col < o.col : row < o.row; }
};

// A level map reduced to what play needs: the code of every cell as the game's tile query
// reports it once the map is set up (the hero-start tile removed), and where the markers are.
class LevelGrid {
public:
    // Reads a TMX file and its tilesets from disk; nullopt with "FILE: what" in `error`.
    [[nodiscard]] static std::optional<LevelGrid> load(const std::string& path, std::string& error);
    // From rows of codes as written in "land" (water cells given as kTileTypeWater), for tests.
    static LevelGrid fromCodes(const std::vector<std::vector<int>>& rows);

    int width() const { return width_; }
    int height() const { return height_; }
    float pixelWidth() const { return static_cast<float>(width_) * kMapCellSize; }
    float pixelHeight() const { return static_cast<float>(height_) * kMapCellSize; }

    // kTileTypeEmpty outside the map.
    int code(int col, int row) const;
    // The code "land" holds before set-up (the hero start included), kTileTypeEmpty for none.
    int landCode(int col, int row) const;
    bool solid(int col, int row) const;
    bool floor(int col, int row) const;

    const std::vector<Cell>& heroStarts() const { return heroStarts_; }
    const std::vector<Cell>& coins() const { return coins_; }
    // Every marker: hero start, coin, gold block and the enemies' (game/enemies/EnemyKinds).
    const std::vector<Cell>& markers() const { return markers_; }

private:
    void index();

    int width_ = 0;
    int height_ = 0;
    std::vector<int> land_;  // the code of "land" at each cell (kTileTypeEmpty when none)
    std::vector<int> codes_; // what the tile query reports after set-up
    std::vector<Cell> heroStarts_;
    std::vector<Cell> coins_;
    std::vector<Cell> markers_;
};

} // namespace levelcheck
