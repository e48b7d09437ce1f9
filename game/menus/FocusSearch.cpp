/*
 * Picks the focus ring's next button by scoring the other boxes against the starting one. Each box
 * is reduced to a centre and two ends on both axes, so one loop serves all four directions:
 * "along" is the axis pointed at, "across" the other. It keeps no state, and the answer is an
 * index into the caller's list.
 */
#include "game/menus/FocusSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The gap between [a0, a1] and [b0, b1]; 0 when they overlap.
float gapBetween(float a0, float a1, float b0, float b1) {
    // With ordered ends at most one difference is positive; boxes that just touch also give 0.
    return std::max({0.0f, b0 - a1, a0 - b1});
}

struct Axis {
    float centre;
    float low;
    float high;
};

Axis alongX(const engine::Rect& r) {
    return {r.origin.x + r.size.width / 2, r.origin.x, r.origin.x + r.size.width};
}

Axis alongY(const engine::Rect& r) {
    return {r.origin.y + r.size.height / 2, r.origin.y, r.origin.y + r.size.height};
}

} // namespace

int FocusSearch::nearest(const std::vector<engine::Rect>& boxes, int from, Direction direction) {
    if (from < 0 || from >= static_cast<int>(boxes.size())) {
        return from;
    }
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    // Left and Down flip the sign, so a positive `ahead` means the pointed way in all four cases.
    const float sign = direction == Direction::Right || direction == Direction::Up ? 1.0f : -1.0f;
    const engine::Rect& start = boxes[static_cast<std::size_t>(from)];
    const Axis startAlong = horizontal ? alongX(start) : alongY(start);
    const Axis startAcross = horizontal ? alongY(start) : alongX(start);
    int best = from;
    float bestScore = std::numeric_limits<float>::infinity();
    float bestDistance = bestScore;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Axis along = horizontal ? alongX(boxes[i]) : alongY(boxes[i]);
        const Axis across = horizontal ? alongY(boxes[i]) : alongX(boxes[i]);
        const float ahead = (along.centre - startAlong.centre) * sign;
        if (static_cast<int>(i) == from || ahead <= 0) {
            continue;
        }
        // In-line box 200 ahead: 200 + 0 = 200. Box 50 ahead but 100 aside: 50 + 200 = 250, so the
        // first wins.
        const float score =
            gapBetween(startAlong.low, startAlong.high, along.low, along.high) +
            2 * gapBetween(startAcross.low, startAcross.high, across.low, across.high);
        const float distance = std::hypot(ahead, across.centre - startAcross.centre);
        if (score < bestScore || (score == bestScore && distance < bestDistance)) {
            best = static_cast<int>(i);
            bestScore = score;
            bestDistance = distance;
        }
    }
    return best;
}
