/*
 * Turns image names into full paths and keys the table by those, so different names that reach one
 * file share one texture. A miss goes to the Director's renderer, and only a successful load is
 * stored, so a failed name is tried again on the next call.
 */
#include "engine/core/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& file) {
    const std::string fullPath = FileUtils::instance().fullPathForFilename(file);
    if (fullPath.empty()) {
        log("TextureCache: cannot find image \"%s\"", file.c_str());
        return nullptr;
    }
    auto it = textures_.find(fullPath);
    if (it != textures_.end()) {
        return it->second.get();
    }
    Renderer* renderer = Director::instance().renderer();
    if (!renderer) {
        log("TextureCache: no renderer to load image \"%s\"", file.c_str());
        return nullptr;
    }
    Texture* texture = renderer->loadTexture(fullPath);
    if (!texture) {
        log("TextureCache: cannot load image \"%s\"", file.c_str());
        return nullptr;
    }
    textures_.emplace(fullPath, texture);
    return texture;
}

void TextureCache::removeImage(const std::string& file) {
    // A name that resolves to nothing erases nothing, since addImage stores no entry under an
    // empty path.
    textures_.erase(FileUtils::instance().fullPathForFilename(file));
}

} // namespace engine
