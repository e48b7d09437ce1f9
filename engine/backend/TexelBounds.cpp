/*
 * Scans a surface's alpha row by row to find what a drawing can leave out. Both scans first clip
 * the area to the surface and give their result in the surface's own coordinates, not relative to
 * the area.
 */
#include "engine/backend/TexelBounds.h"

#include <algorithm>

namespace engine {

namespace {

const Uint32* row(const SDL_Surface& pixels, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels.pixels) +
                                           y * pixels.pitch);
}

SDL_Rect within(const SDL_Surface& pixels, const SDL_Rect& area) {
    const SDL_Rect whole{0, 0, pixels.w, pixels.h};
    SDL_Rect clipped{area.x, area.y, 0, 0};
    SDL_IntersectRect(&area, &whole, &clipped);
    return clipped;
}

} // namespace

SDL_Rect TexelBounds::visible(const SDL_Surface& pixels, const SDL_Rect& area) {
    const SDL_Rect clipped = within(pixels, area);
    const Uint32 alpha = pixels.format->Amask;
    // The box starts inside out, left edge at the far right, so the first row with a visible texel
    // sets all its edges. If only texels 1 and 2 of rows 2 and 3 show, x runs from 1 to 3 and y
    // from 2 to 4, giving {1, 2, 2, 2}.
    int x0 = clipped.x + clipped.w;
    int x1 = clipped.x;
    int y0 = clipped.y + clipped.h;
    int y1 = clipped.y;
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        const Uint32* texels = row(pixels, y);
        int first = clipped.x;
        const int end = clipped.x + clipped.w;
        while (first < end && (texels[first] & alpha) == 0) {
            ++first;
        }
        if (first == end) {
            continue;
        }
        int last = end - 1;
        while ((texels[last] & alpha) == 0) {
            --last;
        }
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    // Still inside out: no row had a visible texel.
    if (x0 >= x1) {
        return {clipped.x, clipped.y, 0, 0};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect TexelBounds::solidRows(const SDL_Surface& pixels, const SDL_Rect& area) {
    const SDL_Rect clipped = within(pixels, area);
    const Uint32 alpha = pixels.format->Amask;
    SDL_Rect best{clipped.x, clipped.y, 0, 0};
    // First row of the current solid run. With rows 0, 1, 3, 4 and 5 solid, row 2 moves it to 3,
    // and at row 5 the height 3 beats 2; on a tie the upper run stays.
    int runStart = clipped.y;
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        const Uint32* texels = row(pixels, y) + clipped.x;
        // The width is checked because all_of is true of an empty range.
        const bool solid = clipped.w > 0 && std::all_of(texels, texels + clipped.w, [&](Uint32 t) {
                               return (t & alpha) == alpha;
                           });
        if (!solid) {
            runStart = y + 1;
        } else if (y + 1 - runStart > best.h) {
            best = {clipped.x, runStart, clipped.w, y + 1 - runStart};
        }
    }
    return best;
}

} // namespace engine
