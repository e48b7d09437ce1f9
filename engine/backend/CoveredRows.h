#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

// Overdraw: the parts of a rectangle that later drawings write over opaquely need not be
// drawn (a level's sky under its ground and platforms, a clear under the sky). The rectangle
// is cut into bands at the covers' top and bottom edges, and each band into the runs its
// covers leave open; a covered run too small to pay for the extra drawing it costs is drawn
// over all the same.
class CoveredRows {
public:
    // Pieces of `rect`, not overlapping, that together hold every pixel of it `covers` leave
    // open, top to bottom and left to right; none when they cover all of it.
    static std::vector<SDL_Rect> uncovered(const SDL_Rect& rect,
                                           const std::vector<SDL_Rect>& covers);

    // A covered run cut out of a band saves at least this many pixels: a drawing costs about
    // as much on its own as shading this many.
    static constexpr long kMinCutPixels = 4096;
};

} // namespace engine
