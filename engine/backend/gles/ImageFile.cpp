#include "engine/backend/gles/ImageFile.h"

#include "engine/base/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

namespace engine {

std::optional<RgbaImage> decodeImageFile(const std::string& fullPath) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header first: a file that is no PNG or JPEG, or asks for more pixels than a texture
    // holds, is refused before anything is allocated for it.
    if (!stbi_info(fullPath.c_str(), &width, &height, &channels)) {
        log("Renderer: cannot decode image \"%s\": %s", fullPath.c_str(), stbi_failure_reason());
        return std::nullopt;
    }
    if (width > kMaxImageSide || height > kMaxImageSide) {
        log("Renderer: cannot decode image \"%s\": %d x %d pixels, over %d x %d", fullPath.c_str(),
            width, height, kMaxImageSide, kMaxImageSide);
        return std::nullopt;
    }
    unsigned char* decoded = stbi_load(fullPath.c_str(), &width, &height, &channels, 4);
    if (!decoded) {
        log("Renderer: cannot decode image \"%s\": %s", fullPath.c_str(), stbi_failure_reason());
        return std::nullopt;
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(decoded);
    return image;
}

} // namespace engine
