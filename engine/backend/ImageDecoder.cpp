#include "engine/backend/ImageDecoder.h"

#include "engine/base/ImageHeader.h"
#include "engine/platform/FileUtils.h"

#include <SDL_image.h>

#include <climits>

namespace engine {

SDL_Surface* ImageDecoder::decodeFile(const std::string& path, std::string& error) {
    const std::optional<std::string> bytes = FileUtils::readFileAtPath(path);
    if (!bytes) {
        error = "cannot be read";
        return nullptr;
    }
    if (bytes->size() > static_cast<std::size_t>(INT_MAX)) {
        error = "larger than 2 GB";
        return nullptr;
    }
    const std::optional<ImageHeader::Info> header = ImageHeader::read(*bytes, error);
    if (!header) {
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* decoded = nullptr;
    if (source) {
        decoded = header->format == ImageHeader::Format::Png ? IMG_LoadPNG_RW(source)
                                                             : IMG_LoadJPG_RW(source);
        SDL_RWclose(source);
    }
    if (!decoded) {
        error = IMG_GetError();
    }
    return decoded;
}

} // namespace engine
