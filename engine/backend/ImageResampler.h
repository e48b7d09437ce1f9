#pragma once

#include <SDL.h>

namespace engine {

// Makes a scaled and optionally mirrored copy of part of a 32-bit image whose alpha is its
// fourth byte (RGBA32, or ARGB8888 on a little-endian machine), in the same format. The filter
// works on premultiplied alpha, so transparent texels do not darken the edges, and it
// never reads outside the source rectangle, so neighbours in an atlas do not bleed in.
// Shrinking averages with a tent as wide as the scale; growing interpolates linearly;
// at scale 1 the texels are copied exactly.
class ImageResampler {
public:
    // A new surface of dstW x dstH in the source's format (owned by the caller), or nullptr when
    // the source rectangle is empty or a size is not positive.
    static SDL_Surface* resample(SDL_Surface* source, const SDL_Rect& sourceRect, int dstW,
                                 int dstH, bool flipX, bool flipY);
};

} // namespace engine
