#pragma once

#include "engine/base/Geometry.h"

#include <vector>

// Where the focus ring goes from a button when the player points a direction: to the nearest
// button whose centre lies that way, judged by the gap between the boxes along the direction
// plus twice their gap across it (so a button in line beats a nearer one off to the side);
// equal scores go to the nearer centre, then to the earlier button.
class FocusSearch {
public:
    enum class Direction { Left, Right, Up, Down };

    // Index into `boxes` (design coordinates, y up) of the button to go to from boxes[from];
    // `from` itself when no button lies that way.
    static int nearest(const std::vector<engine::Rect>& boxes, int from, Direction direction);
};
