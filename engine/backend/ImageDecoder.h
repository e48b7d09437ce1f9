#pragma once

#include <SDL.h>

#include <string>

namespace engine {

// Decodes PNG and JPEG files only, each with its own decoder chosen by the file's signature;
// no other format is ever reached, whatever the file's name or content claims.
class ImageDecoder {
public:
    ImageDecoder() = delete;

    // The picture as a new surface (the caller frees it), or nullptr with the reason in
    // `error`.
    [[nodiscard]] static SDL_Surface* decodeFile(const std::string& path, std::string& error);
};

} // namespace engine
