/*
 * Packs the alpha of an RGBA image into one bit per texel, then tests rectangles against those
 * bits a 64-bit word at a time. The constructor fills the bits once; opaqueRegion rounds a
 * fractional rectangle outward with touchedBy and hands the box to opaque, which only reads them.
 */
#include "engine/core/OpacityMask.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Each row starts on a new word, so a width of 65 takes two words per row. Words start at zero, so
// only opaque texels are written.
OpacityMask::OpacityMask(const unsigned char* rgba, int width, int height, int pitch)
    : width_(width), height_(height), wordsPerRow_((width + 63) / 64),
      words_(static_cast<std::size_t>(wordsPerRow_) * static_cast<std::size_t>(height)) {
    for (int y = 0; y < height_; ++y) {
        const unsigned char* alpha = rgba + static_cast<std::ptrdiff_t>(y) * pitch + 3;
        std::uint64_t* bits = &words_[static_cast<std::size_t>(y) * wordsPerRow_];
        for (int x = 0; x < width_; ++x) {
            if (alpha[4 * x] == 255) {
                bits[x / 64] |= std::uint64_t{1} << (x % 64);
            }
        }
    }
}

TexelBox OpacityMask::touchedBy(const Rect& texels, int width, int height) {
    // Rounds outward: x from 1.2 to 2.1 touches texels 1 and 2, giving x0 = 1 and x1 = 3.
    const int x0 = std::max(0, static_cast<int>(std::floor(texels.minX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(texels.minY())));
    const int x1 = std::min(width, static_cast<int>(std::ceil(texels.maxX())));
    const int y1 = std::min(height, static_cast<int>(std::ceil(texels.maxY())));
    if (x0 >= x1 || y0 >= y1) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool OpacityMask::opaque(const TexelBox& box) const {
    const int x0 = std::max(box.x, 0);
    const int y0 = std::max(box.y, 0);
    const int x1 = std::min(box.x + box.width, width_);
    const int y1 = std::min(box.y + box.height, height_);
    // Nothing left to contradict the claim; opaqueRegion rules out an empty box itself.
    if (x0 >= x1 || y0 >= y1) {
        return true;
    }
    const int first = x0 / 64;
    const int last = (x1 - 1) / 64;
    for (int y = y0; y < y1; ++y) {
        const std::uint64_t* bits = &words_[static_cast<std::size_t>(y) * wordsPerRow_];
        for (int word = first; word <= last; ++word) {
            // The bits of this word that lie inside the box.
            const int from = word == first ? x0 % 64 : 0;
            // For x0 = 60 and x1 = 70, word 0 tests bits 60 to 63 and word 1 bits 0 to 5. A last
            // bit of 63 is handled apart below, since shifting by 64 is undefined.
            const int to = word == last ? (x1 - 1) % 64 : 63;
            const std::uint64_t inside =
                (to == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (to + 1)) - 1) &
                ~((std::uint64_t{1} << from) - 1);
            if ((bits[word] & inside) != inside) {
                return false;
            }
        }
    }
    return true;
}

bool OpacityMask::opaqueRegion(const Rect& texels) const {
    const TexelBox box = touchedBy(texels, width_, height_);
    return !box.empty() && opaque(box);
}

} // namespace engine
