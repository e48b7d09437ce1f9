#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// The first bytes of a PNG of `width` x `height` pixels: the signature and the IHDR chunk,
// all a header check reads.
inline std::string pngHead(std::uint32_t width, std::uint32_t height) {
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t side : {width, height}) {
        for (int shift : {24, 16, 8, 0}) {
            head += static_cast<char>((side >> shift) & 0xFF);
        }
    }
    return head + std::string("\x08\x06\0\0\0", 5);
}

} // namespace testsupport
