#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Renderer.h"

#include <string>
#include <unordered_map>

namespace engine {

// Process-wide table of loaded images, keyed by full path, so that every sprite of
// one image shares one texture. Images are decoded by the Director's renderer.
class TextureCache {
public:
    static TextureCache& instance();

    // The texture of an image file found through FileUtils, loaded on first use; nullptr
    // (after a log line naming the file) when the file is missing or cannot be decoded.
    [[nodiscard]] Texture* addImage(const std::string& file);
    // Drops the texture of an image file found through FileUtils, so that its next use reads
    // the file again; sprites that hold it keep it.
    void removeImage(const std::string& file);
    // Drops every texture (for a new renderer, or at shutdown before the renderer goes).
    void removeAllTextures() { textures_.clear(); }

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

} // namespace engine
