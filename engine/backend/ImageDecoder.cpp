#include "engine/backend/ImageDecoder.h"

#include "engine/base/ImageHeader.h"
#include "engine/platform/ReadFile.h"

#include <SDL_image.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// The largest shipped picture (a sprite sheet) is 400 KB; eighty times that is still a picture.
constexpr std::size_t kMaxImageBytes = 32u << 20;

// The file, or the reason it cannot be had.
bool readImage(const std::string& path, FileRead& file, std::string& error) {
    file = readFile(path, kMaxImageBytes);
    if (!file) {
        error = file.why.empty() ? "cannot be read" : file.why;
    }
    return static_cast<bool>(file);
}

struct PngSource {
    explicit PngSource(const std::string& file) : bytes(file) {}

    const std::string& bytes;
    std::size_t offset = 0;
    std::vector<Uint8> line;
    char message[160] = "";
};

void readPng(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->offset) {
        png_error(png, "file ends early");
    }
    std::memcpy(out, source->bytes.data() + source->offset, count);
    source->offset += count;
}

[[noreturn]] void failPng(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

// libpng reports errors by longjmp back into this frame, which holds nothing to unwind and
// reads nothing it changed after setjmp.
ImageDecoder::Rows readPngRows(png_structp png, png_infop info, PngSource& source, int width,
                               int height, const std::function<void(int, const Uint8*)>& row) {
    if (setjmp(png_jmpbuf(png))) {
        return ImageDecoder::Rows::Failed;
    }
    png_set_read_fn(png, &source, readPng);
    png_read_info(png, info);
    if (png_get_bit_depth(png, info) != 8 ||
        png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB_ALPHA ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
        png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(height)) {
        return ImageDecoder::Rows::OtherKind;
    }
    source.line.resize(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        png_read_row(png, source.line.data(), nullptr);
        row(y, source.line.data());
    }
    png_read_end(png, nullptr);
    return ImageDecoder::Rows::Decoded;
}

} // namespace

SDL_Surface* ImageDecoder::decodeFile(const std::string& path, std::string& error) {
    FileRead file;
    if (!readImage(path, file, error)) {
        return nullptr;
    }
    const std::string* bytes = &file.bytes;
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

SDL_Surface* ImageDecoder::decodeRgba(const std::string& path, int width, int height,
                                      std::string& error) {
    SDL_Surface* made =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (made) {
        const Rows rows = decodeRows(
            path, width, height,
            [made](int y, const Uint8* rgba) {
                std::memcpy(static_cast<Uint8*>(made->pixels) + y * made->pitch, rgba,
                            static_cast<std::size_t>(made->w) * 4);
            },
            error);
        if (rows == Rows::Decoded) {
            return made;
        }
        SDL_FreeSurface(made);
        if (rows == Rows::Failed) {
            return nullptr;
        }
    }
    SDL_Surface* decoded = decodeFile(path, error);
    if (!decoded || decoded->format->format == SDL_PIXELFORMAT_RGBA32) {
        return decoded;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = SDL_GetError();
    }
    return rgba;
}

ImageDecoder::Rows ImageDecoder::decodeRows(const std::string& path, int width, int height,
                                            const std::function<void(int, const Uint8*)>& row,
                                            std::string& error) {
    FileRead file;
    if (!readImage(path, file, error)) {
        return Rows::Failed;
    }
    const std::string* bytes = &file.bytes;
    const std::optional<ImageHeader::Info> header = ImageHeader::read(*bytes, error);
    if (!header) {
        return Rows::Failed;
    }
    if (header->format != ImageHeader::Format::Png) {
        return Rows::OtherKind;
    }
    PngSource source(*bytes);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, failPng, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const Rows result = info ? readPngRows(png, info, source, width, height, row) : Rows::Failed;
    png_destroy_read_struct(&png, &info, nullptr);
    if (result == Rows::Failed) {
        error = source.message[0] != '\0' ? source.message : "out of memory";
    }
    return result;
}

} // namespace engine
