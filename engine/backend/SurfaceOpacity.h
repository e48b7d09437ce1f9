#pragma once

#include "engine/core/OpacityMask.h"

#include <SDL.h>

namespace engine {

// The opacity mask of an RGBA32 surface (bytes R, G, B, A whatever the machine's byte order).
inline OpacityMask opacityMaskOf(const SDL_Surface& rgba32) {
    return OpacityMask(static_cast<const unsigned char*>(rgba32.pixels), rgba32.w, rgba32.h,
                       rgba32.pitch);
}

} // namespace engine
