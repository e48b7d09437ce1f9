#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace engine {

// Open TrueType fonts by file and point size; SDL2_ttf is started with the first cache
// and stopped with the last.
class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font, opened on first use; nullptr when it cannot be opened (logged once per
    // file and size).
    TTF_Font* get(const std::string& path, int pointSize);

private:
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    // Each font file's bytes, read once through the engine's reader: SDL2_ttf reads the
    // glyphs from them for as long as a font of that file is open.
    std::map<std::string, std::string> files_;
    bool started_;
};

} // namespace engine
