#pragma once

#include <SDL.h>

namespace engine {

// Where a picture's texels show, for drawing less of it: texels with alpha 0 change nothing
// when blended, and wholly opaque ones hide whatever was drawn under them.
class TexelBounds {
public:
    struct Shown {
        SDL_Rect visible;
        SDL_Rect solidRows;
    };
    // Both of the below.
    static Shown of(const SDL_Surface& pixels, const SDL_Rect& area) {
        return {visible(pixels, area), solidRows(pixels, area)};
    }

    // The smallest rectangle within `area` holding every texel of `pixels` (4 bytes a texel,
    // alpha in the format's Amask) whose alpha is not 0; w and h 0 when there is none.
    static SDL_Rect visible(const SDL_Surface& pixels, const SDL_Rect& area);
    // The tallest run of rows of `area` whose texels all have full alpha, as wide as `area`;
    // w and h 0 when no row is.
    static SDL_Rect solidRows(const SDL_Surface& pixels, const SDL_Rect& area);
};

} // namespace engine
