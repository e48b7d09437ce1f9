#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A rectangle of whole texels, origin at the image's top left.
struct TexelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
};

// Which texels of an image are wholly opaque, one bit each: what a texture whose pixels live
// on a GPU keeps to answer Texture::isOpaqueRegion (a thirty-second of its RGBA).
class OpacityMask {
public:
    OpacityMask() = default;
    // From RGBA bytes, alpha the fourth of each texel, rows `pitch` bytes apart.
    OpacityMask(const unsigned char* rgba, int width, int height, int pitch);

    // The whole texels `texels` touches, within a width x height image (empty when none).
    static TexelBox touchedBy(const Rect& texels, int width, int height);

    bool empty() const { return width_ == 0 || height_ == 0; }
    // True when every texel inside box (clipped to the image) has full alpha.
    bool opaque(const TexelBox& box) const;
    // Texture::isOpaqueRegion's answer: the region touches the image and every texel it
    // touches there has full alpha.
    bool opaqueRegion(const Rect& texels) const;
    std::size_t bytes() const { return words_.size() * sizeof(std::uint64_t); }

private:
    int width_ = 0;
    int height_ = 0;
    int wordsPerRow_ = 0;
    std::vector<std::uint64_t> words_; // bit x % 64 of word x / 64 of a row: texel x opaque
};

} // namespace engine
