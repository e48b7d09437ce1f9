/*
 * Decodes PNG and JPEG files into RGBA32 surfaces, or hands a PNG's rows to a callback one at a
 * time. Each entry point reads the whole file into memory and lets the header in its bytes, not
 * the file name, pick the decoder. decodeRgba first tries the direct row path of decodeRows and
 * falls back on decodeFile for pictures that need converting. Both libraries report errors by
 * longjmp, so whatever needs freeing belongs to the caller of the function that calls setjmp, and
 * the message is kept in a struct that outlives the jump.
 */
#include "engine/backend/ImageDecoder.h"

#include "engine/base/ImageHeader.h"
#include "engine/platform/ReadFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs the size types declared first.
#include <jpeglib.h>

namespace engine {

namespace {

// The largest shipped picture (a sprite sheet) is 400 KB; eighty times that is still a picture.
constexpr std::size_t kMaxImageBytes = 32u << 20;

// The file, or the reason it cannot be had.
bool readImage(const std::string& path, FileRead& file, std::string& error) {
    file = readFile(path, kMaxImageBytes);
    if (!file) {
        // Gives the caller a reason to show even when the reader names none.
        error = file.why.empty() ? "cannot be read" : file.why;
    }
    return static_cast<bool>(file);
}

// The state libpng's callbacks share: the read position and the last error. It refers to the
// file's bytes without owning them, so they must outlive it. The row buffer lives here because a
// longjmp out of readPngRows would skip the destructor of a local vector.
struct PngSource {
    explicit PngSource(const std::string& file) : bytes(file) {}

    const std::string& bytes;
    std::size_t offset = 0;
    std::vector<Uint8> line;
    char message[160] = "";
};

void readPng(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compared with what is left rather than as offset + count, which could wrap around; offset
    // never passes the size, so the subtraction cannot.
    if (count > source->bytes.size() - source->offset) {
        png_error(png, "file ends early");
    }
    std::memcpy(out, source->bytes.data() + source->offset, count);
    source->offset += count;
}

// libpng requires its error handler not to return. The text is copied first, cut to 159 characters
// if longer, for failure() to report after the jump.
[[noreturn]] void failPng(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

// libpng's reader of one file, with its error reports kept in the source.
class PngReader {
public:
    explicit PngReader(const std::string& bytes) : source(bytes) {
        // libpng keeps the address of source as its error pointer, which is why a PngReader cannot
        // be copied.
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, failPng, nullptr);
        // info is null when either structure could not be made, so callers need to test only info.
        info = png ? png_create_info_struct(png) : nullptr;
    }
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    std::string failure() const {
        // An empty message means that libpng reported no error, which leaves a structure that
        // could not be allocated.
        return source.message[0] != '\0' ? source.message : "out of memory";
    }

    PngSource source;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// libpng reports errors by longjmp back into these frames, which hold nothing to unwind and
// read nothing they changed after setjmp.
ImageDecoder::Rows readPngRows(PngReader& reader, int width, int height,
                               const std::function<void(int, const Uint8*)>& row) {
    png_structp png = reader.png;
    png_infop info = reader.info;
    if (setjmp(png_jmpbuf(png))) {
        return ImageDecoder::Rows::Failed;
    }
    png_set_read_fn(png, &reader.source, readPng);
    png_read_info(png, info);
    // Only a PNG already stored as the wanted rows passes: 8-bit RGBA, not interlaced, of exactly
    // the expected size. Anything else is turned away before row is called, so the caller can
    // start over another way.
    if (png_get_bit_depth(png, info) != 8 ||
        png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB_ALPHA ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
        png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(height)) {
        return ImageDecoder::Rows::OtherKind;
    }
    std::vector<Uint8>& line = reader.source.line;
    line.resize(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        png_read_row(png, line.data(), nullptr);
        // The buffer is reused for the next row, so the callback must copy what it wants to keep.
        // An error further on still returns Failed after earlier rows were handed out.
        row(y, line.data());
    }
    png_read_end(png, nullptr);
    return ImageDecoder::Rows::Decoded;
}

// Any PNG into `picture` (made here, freed by the caller) as RGBA32: palettes, grey, depths
// other than 8 and transparent colours become 8-bit red, green, blue and alpha; 16-bit
// channels keep their high byte.
bool readPngPicture(PngReader& reader, SDL_Surface*& picture) {
    png_structp png = reader.png;
    png_infop info = reader.info;
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, &reader.source, readPng);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha only to pictures that have none; alpha from the file or from a
    // transparent colour stays.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // An interlaced PNG takes seven passes, any other one. Each pass runs over all rows and fills
    // in more pixels of the same surface, so the rows must keep their contents between passes.
    const int passes = png_set_interlace_handling(png);
    // Applies the conversions asked for above, so it must follow them and come before the first
    // row is read.
    png_read_update_info(png, info);
    picture = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(png_get_image_width(png, info)),
                                             static_cast<int>(png_get_image_height(png, info)), 32,
                                             SDL_PIXELFORMAT_RGBA32);
    if (!picture) {
        // Jumps to the setjmp above, so this failure takes the same way out as libpng's own.
        png_error(png, SDL_GetError());
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < picture->h; ++y) {
            png_read_row(png, static_cast<Uint8*>(picture->pixels) + y * picture->pitch, nullptr);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

SDL_Surface* decodePng(const std::string& bytes, std::string& error) {
    PngReader reader(bytes);
    SDL_Surface* picture = nullptr;
    if (!reader.info || !readPngPicture(reader, picture)) {
        // A decode that broke off midway leaves a partly filled surface here; when none was made,
        // freeing null does nothing.
        SDL_FreeSurface(picture);
        error = reader.failure();
        return nullptr;
    }
    return picture;
}

// libjpeg's error manager, which ends the decode by longjmp with the message kept.
struct JpegFailure {
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
};

[[noreturn]] void failJpeg(j_common_ptr jpeg) {
    // The cast holds because manager is the first member, so both share one address.
    auto* failure = reinterpret_cast<JpegFailure*>(jpeg->err);
    failure->manager.format_message(jpeg, failure->message);
    std::longjmp(failure->jump, 1);
}

// Warnings (a corrupt stretch that could be decoded past) would go to stderr.
void ignoreJpegMessage(j_common_ptr) {}

// The JPEG into `picture` (made here, freed by the caller) as RGBA32, opaque; the same
// frame as above about longjmp.
bool readJpegPicture(jpeg_decompress_struct& jpeg, JpegFailure& failure, const std::string& bytes,
                     SDL_Surface*& picture) {
    if (setjmp(failure.jump)) {
        return false;
    }
    jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&jpeg, TRUE);
    // libjpeg has no conversion from these two colour spaces to RGB, so they are refused with a
    // clear message before decoding starts.
    if (jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK) {
        std::snprintf(failure.message, sizeof failure.message, "CMYK JPEG is not supported");
        return false;
    }
    jpeg.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&jpeg);
    picture = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(jpeg.output_width),
                                             static_cast<int>(jpeg.output_height), 32,
                                             SDL_PIXELFORMAT_RGBA32);
    if (!picture) {
        std::snprintf(failure.message, sizeof failure.message, "%s", SDL_GetError());
        return false;
    }
    while (jpeg.output_scanline < jpeg.output_height) {
        // libjpeg advances output_scanline itself as rows are read, so the target is worked out
        // anew each time; pitch may be larger than width x 4.
        JSAMPROW row = static_cast<Uint8*>(picture->pixels) +
                       static_cast<std::size_t>(jpeg.output_scanline) * picture->pitch;
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    return true;
}

SDL_Surface* decodeJpeg(const std::string& bytes, std::string& error) {
    jpeg_decompress_struct jpeg{};
    JpegFailure failure{};
    jpeg.err = jpeg_std_error(&failure.manager);
    // These two replace defaults that jpeg_std_error has just filled in, so they must come after
    // it. The default error_exit would end the whole program.
    failure.manager.error_exit = failJpeg;
    failure.manager.output_message = ignoreJpegMessage;
    SDL_Surface* picture = nullptr;
    jpeg_create_decompress(&jpeg);
    const bool read = readJpegPicture(jpeg, failure, bytes, picture);
    // Runs after success and failure alike, since the longjmp lands inside readJpegPicture and
    // returns here as false.
    jpeg_destroy_decompress(&jpeg);
    if (!read) {
        SDL_FreeSurface(picture);
        error = failure.message;
        return nullptr;
    }
    return picture;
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
    return header->format == ImageHeader::Format::Png ? decodePng(*bytes, error)
                                                      : decodeJpeg(*bytes, error);
}

// Decodes straight into a surface of the given size when the PNG allows it. Otherwise decodeFile
// reads the file again and converts it; that surface has the file's own size, which may differ
// from width x height.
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
        // A file that failed to decode would fail again, so only OtherKind, or a surface that
        // could not be made, goes on to decodeFile.
        if (rows == Rows::Failed) {
            return nullptr;
        }
    }
    return decodeFile(path, error);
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
        // A JPEG is not an error here: error gets no message from this branch, and the caller
        // chooses another way.
        return Rows::OtherKind;
    }
    PngReader reader(*bytes);
    // The reader points into file.bytes, so file has to stay in place until the rows are done.
    const Rows result = reader.info ? readPngRows(reader, width, height, row) : Rows::Failed;
    if (result == Rows::Failed) {
        error = reader.failure();
    }
    return result;
}

} // namespace engine
