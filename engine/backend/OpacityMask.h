#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// Which texels of an image are wholly opaque, one bit each: what the opacity scan needs of a
// picture whose pixels live on a GPU and cannot be read back (a thirty-second of its RGBA).
class OpacityMask {
public:
    OpacityMask() = default;
    // From a surface of 4 bytes a texel with its alpha in the format's Amask.
    explicit OpacityMask(const SDL_Surface& pixels);

    bool empty() const { return width_ == 0 || height_ == 0; }
    // True when every texel inside rect (clipped to the image) has full alpha.
    bool opaque(const SDL_Rect& rect) const;
    std::size_t bytes() const { return words_.size() * sizeof(std::uint64_t); }

private:
    int width_ = 0;
    int height_ = 0;
    int wordsPerRow_ = 0;
    std::vector<std::uint64_t> words_; // bit x % 64 of word x / 64 of a row: texel x opaque
};

} // namespace engine
