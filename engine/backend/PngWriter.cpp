/*
 * Encodes a PNG into memory through libpng's callbacks. encode owns the libpng structs and a
 * PngSink, which libpng hands back to writePng for output and to failPng for errors. writeRows
 * pulls one row at a time from the caller and passes it straight on, so only a single line of
 * pixels is buffered here.
 */
#include "engine/backend/PngWriter.h"

#include <png.h>

#include <cstdio>

namespace engine {

namespace {

struct PngSink {
    explicit PngSink(std::vector<unsigned char>& bytes) : out(bytes) {}

    std::vector<unsigned char>& out;
    // Kept here and not in writeRows, because a longjmp out of that function would skip the
    // vector's destructor.
    std::vector<Uint8> line;
    char message[160] = "";
};

void writePng(png_structp png, png_bytep data, png_size_t count) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->out.insert(sink->out.end(), data, data + count);
}

// The bytes are already in memory, so there is nothing to flush.
void flushPng(png_structp) {}

[[noreturn]] void failPng(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    // The text is copied, cut to 159 characters if longer, because it has to outlast the jump.
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

// libpng reports errors by longjmp back into this frame, which holds nothing to unwind and
// reads nothing it changed after setjmp.
bool writeRows(png_structp png, png_infop info, PngSink& sink, int width, int height,
               const std::function<void(int, Uint8*)>& row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, &sink, writePng, flushPng);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    sink.line.resize(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        row(y, sink.line.data());
        png_write_row(png, sink.line.data());
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool PngWriter::encode(int width, int height, const std::function<void(int, Uint8*)>& row,
                       std::vector<unsigned char>& out, std::string& error) {
    PngSink sink(out);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, failPng, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && writeRows(png, info, sink, width, height, row);
    // Runs on success and failure alike. After a failure `out` may already hold the start of a
    // file.
    png_destroy_write_struct(&png, &info);
    if (!written) {
        // The message is empty when libpng reported nothing, as when one of its structs could not
        // be created.
        error = sink.message[0] != '\0' ? sink.message : "out of memory";
    }
    return written;
}

} // namespace engine
