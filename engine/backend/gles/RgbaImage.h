#pragma once

#include <vector>

namespace engine {

// Straight-alpha RGBA pixels, 4 bytes each, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

} // namespace engine
