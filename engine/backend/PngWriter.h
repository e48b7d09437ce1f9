#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Encodes an 8-bit RGBA PNG from rows asked for one at a time, so a picture in another
// pixel format needs no converted copy of the whole.
class PngWriter {
public:
    PngWriter() = delete;

    // `row(y, out)` fills row y's width * 4 RGBA32 bytes; the file's bytes are appended to
    // `out`. False with the reason in `error`.
    [[nodiscard]] static bool encode(int width, int height,
                                     const std::function<void(int, Uint8*)>& row,
                                     std::vector<unsigned char>& out, std::string& error);
};

} // namespace engine
