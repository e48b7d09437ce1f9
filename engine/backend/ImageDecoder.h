#pragma once

#include <SDL.h>

#include <functional>
#include <string>

namespace engine {

// Decodes PNG and JPEG files only, each with its own decoder chosen by the file's signature;
// no other format is ever reached, whatever the file's name or content claims.
class ImageDecoder {
public:
    ImageDecoder() = delete;

    // The picture as a new RGBA32 surface (the caller frees it), or nullptr with the reason
    // in `error`. Decoded with libpng and libjpeg: the bytes SDL2_image's decoders gave,
    // converted to RGBA32.
    [[nodiscard]] static SDL_Surface* decodeFile(const std::string& path, std::string& error);

    enum class Rows { Decoded, OtherKind, Failed };

    // Hands an 8-bit RGBA PNG without interlace, of the given size, to `row` one row of
    // RGBA32 bytes at a time, top to bottom, so the picture never exists whole beside its
    // destination; the rows are the bytes decodeFile's surface would hold. Any other file is
    // OtherKind (nothing handed over: use decodeFile); Failed gives the reason in `error`,
    // possibly after some rows.
    // decodeFile's picture; an 8-bit RGBA PNG of the expected width x height is read row by
    // row, as decodeRows reads it.
    [[nodiscard]] static SDL_Surface* decodeRgba(const std::string& path, int width, int height,
                                                 std::string& error);

    [[nodiscard]] static Rows decodeRows(const std::string& path, int width, int height,
                                         const std::function<void(int, const Uint8*)>& row,
                                         std::string& error);
};

} // namespace engine
