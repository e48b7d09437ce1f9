/*
 * Packs an image into one bit per pixel, set where alpha is at its maximum, with each row starting
 * on a new 64-bit word. A rectangle is then tested a word at a time, not pixel by pixel.
 */
#include "engine/backend/OpacityMask.h"

namespace engine {

// Words per row round up: a width of 65 gives (65 + 63) / 64 = 2. Pixels are read as 32-bit
// values, so the surface must have four bytes per pixel.
OpacityMask::OpacityMask(const SDL_Surface& pixels)
    : width_(pixels.w), height_(pixels.h), wordsPerRow_((pixels.w + 63) / 64),
      words_(static_cast<std::size_t>(wordsPerRow_) * static_cast<std::size_t>(pixels.h)) {
    const Uint32 alpha = pixels.format->Amask;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels.pixels) +
                                                          y * pixels.pitch);
        std::uint64_t* bits = &words_[static_cast<std::size_t>(y) * wordsPerRow_];
        for (int x = 0; x < width_; ++x) {
            if ((row[x] & alpha) == alpha) {
                bits[x / 64] |= std::uint64_t{1} << (x % 64);
            }
        }
    }
}

bool OpacityMask::opaque(const SDL_Rect& rect) const {
    const SDL_Rect whole{0, 0, width_, height_};
    SDL_Rect area;
    // An empty rectangle, or one wholly outside the image, has no pixel that could fail; parts
    // outside are ignored.
    if (!SDL_IntersectRect(&rect, &whole, &area)) {
        return true;
    }
    const int first = area.x / 64;
    const int last = (area.x + area.w - 1) / 64;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const std::uint64_t* bits = &words_[static_cast<std::size_t>(y) * wordsPerRow_];
        for (int word = first; word <= last; ++word) {
            // The bits of this word that lie inside the rectangle.
            const int from = word == first ? area.x % 64 : 0;
            const int to = word == last ? (area.x + area.w - 1) % 64 : 63;
            // For x = 60 and w = 10, word 0 is tested on bits 60 to 63 and word 1 on bits 0 to 5.
            // Bit 63 is a case of its own because shifting a 64-bit value by 64 is undefined.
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

} // namespace engine
