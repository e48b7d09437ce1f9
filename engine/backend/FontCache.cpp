/*
 * Opens each font once per path and point size and hands out the same pointer afterwards. The
 * cache owns the fonts: callers must not close them or use them after it is destroyed.
 */
#include "engine/backend/FontCache.h"

#include "engine/base/Log.h"

namespace engine {

FontCache::FontCache() : started_(TTF_Init() == 0) {
    if (!started_) {
        log("Renderer: cannot start SDL2_ttf: %s", TTF_GetError());
    }
}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    // Fonts have to be closed before SDL2_ttf shuts down, and only a successful start is matched
    // by a quit.
    if (started_) {
        TTF_Quit();
    }
}

TTF_Font* FontCache::get(const std::string& path, int pointSize) {
    const auto key = std::make_pair(path, pointSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = started_ && pointSize > 0 ? TTF_OpenFont(path.c_str(), pointSize) : nullptr;
    if (!font) {
        log("Renderer: cannot open font \"%s\" at size %d: %s", path.c_str(), pointSize,
            TTF_GetError());
    }
    // A font that failed is remembered too, so the log says it once.
    fonts_.emplace(key, font);
    return font;
}

} // namespace engine
