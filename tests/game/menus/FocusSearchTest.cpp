// Where the focus ring goes, from the buttons' boxes alone.
#include "game/menus/FocusSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Direction = FocusSearch::Direction;

// Two rows of three 100 x 60 buttons, 50 apart across and 40 apart between the rows:
//   0 1 2
//   3 4 5
const std::vector<engine::Rect> kGrid = {
    {0, 100, 100, 60}, {150, 100, 100, 60}, {300, 100, 100, 60},
    {0, 0, 100, 60},   {150, 0, 100, 60},   {300, 0, 100, 60},
};

TEST(FocusSearchTest, MovesToTheNearestButtonThatWay) {
    const struct {
        const char* what;
        std::vector<engine::Rect> boxes;
        int from;
        Direction direction;
        int expected;
    } cases[] = {
        {"along a row", kGrid, 0, Direction::Right, 1},
        {"back along it", kGrid, 2, Direction::Left, 1},
        {"down a column", kGrid, 1, Direction::Down, 4},
        {"up a column", kGrid, 5, Direction::Up, 2},
        {"at the edge it stays", kGrid, 2, Direction::Right, 2},
        {"nothing above the top row", kGrid, 0, Direction::Up, 0},
        // In line 200 away beats 50 away but 90 off to the side.
        {"in line beats off to the side",
         {{0, 0, 100, 60}, {300, 0, 100, 60}, {150, 150, 100, 60}},
         0,
         Direction::Right,
         1},
        // Far enough to the side, the nearer one wins after all.
        {"near beats far in line",
         {{0, 0, 100, 60}, {700, 0, 100, 60}, {150, 100, 100, 60}},
         0,
         Direction::Right,
         2},
        // A button whose centre is level with the start is not "up", however close.
        {"level centres are not that way",
         {{0, 0, 100, 60}, {150, 0, 100, 60}, {0, 300, 100, 60}},
         0,
         Direction::Up,
         2},
        // Equal scores (both in line, 50 away): the nearer centre.
        {"a tie goes to the nearer centre",
         {{0, 0, 100, 60}, {150, 20, 100, 60}, {150, -10, 100, 100}},
         0,
         Direction::Right,
         2},
        // A wide button over two narrow ones is reached from both and leads to the first.
        {"a wide button above two",
         {{0, 100, 250, 60}, {0, 0, 100, 60}, {150, 0, 100, 60}},
         2,
         Direction::Up,
         0},
        {"out of range stays", kGrid, 9, Direction::Left, 9},
        {"a lone button stays", {{0, 0, 100, 60}}, 0, Direction::Down, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FocusSearch::nearest(c.boxes, c.from, c.direction), c.expected) << c.what;
    }
}

} // namespace
