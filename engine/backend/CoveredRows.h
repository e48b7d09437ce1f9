#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

// Overdraw: the rows of a rectangle that later unblended drawings write over from edge to edge
// need not be drawn (a level's sky under its ground, a clear under the sky). Only whole bands
// at its top and bottom are taken off, so what is left is one rectangle.
class CoveredRows {
public:
    // `rect` less the bands at its top and its bottom that `covers` cover entirely; empty
    // (h 0) when they cover all of it.
    static SDL_Rect uncovered(const SDL_Rect& rect, const std::vector<SDL_Rect>& covers);
};

} // namespace engine
