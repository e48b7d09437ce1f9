/*
 * Opens fonts on demand and keeps them by path and point size until the cache is destroyed. All
 * sizes of one file share a single copy of its bytes in files_, which the open fonts go on
 * reading, so an entry there must not be changed or removed while the cache lives.
 */
#include "engine/backend/FontCache.h"

#include "engine/base/Log.h"
#include "engine/platform/ReadFile.h"

namespace engine {
namespace {

// The shipped font is 4.2 MB; a large CJK font is about 20 MB.
constexpr std::size_t kMaxFontBytes = 64u << 20;

} // namespace

FontCache::FontCache() : started_(TTF_Init() == 0) {
    if (!started_) {
        log("Renderer: cannot start SDL2_ttf: %s", TTF_GetError());
    }
}

FontCache::~FontCache() {
    // Fonts go before TTF_Quit, and before files_, which is destroyed only after this body ends.
    for (auto& [key, font] : fonts_) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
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
    TTF_Font* font = nullptr;
    std::string why = "SDL2_ttf did not start";
    if (started_ && pointSize > 0) {
        auto file = files_.find(path);
        if (file == files_.end()) {
            FileRead read = readFile(path, kMaxFontBytes);
            why = read.status == FileRead::Status::Missing ? "no such file" : read.why;
            // A failed read is not stored, so another size of the same path tries the file again.
            file = read ? files_.emplace(path, std::move(read.bytes)).first : file;
        }
        SDL_RWops* source =
            file == files_.end()
                ? nullptr
                : SDL_RWFromConstMem(file->second.data(), static_cast<int>(file->second.size()));
        // The 1 hands source to SDL2_ttf, which closes it even when opening fails.
        font = source ? TTF_OpenFontRW(source, 1, pointSize) : nullptr;
        if (source && !font) {
            why = TTF_GetError();
        }
    } else if (started_) {
        why = "no such size";
    }
    if (!font) {
        log("Renderer: cannot open font \"%s\" at size %d: %s", path.c_str(), pointSize,
            why.c_str());
    }
    // A font that failed is remembered too, so the log says it once.
    fonts_.emplace(key, font);
    return font;
}

} // namespace engine
