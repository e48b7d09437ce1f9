// The game's own PNG and JPEG decoding gives the pixels SDL2_image gave (converted to RGBA32),
// for every kind of file, so pictures and screenshots do not change.
#include "engine/backend/ImageDecoder.h"
#include "BackendTestSupport.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace {

using backendtest::TempDir;
using engine::ImageDecoder;

// Small and odd on purpose: 13 pixels fill no whole number of bytes at 1, 2 or 4 bits (13, 26 and
// 52 bits take 2, 4 and 7 bytes), so the packed kinds end each row part way through a byte.
constexpr int kW = 13;
constexpr int kH = 9;

// Each sample a function of its place, so every bit of every channel varies.
png_uint_16 sample(int x, int y, int channel, int depth) {
    // The modulus keeps the value in 0 to 2^depth - 1, which also makes it a valid index into a
    // palette of 1 << depth entries. For (2, 1), channel 0, the sum is 74 + 101 + 0 + 26 = 201: it
    // stays 201 at 8 bits, and is 9 at 4 bits and 1 at 1 bit.
    return static_cast<png_uint_16>((x * 37 + y * 101 + channel * 71 + x * y * 13) % (1 << depth));
}

// One row of the test table. The name doubles as the file name, so it must be unique within a
// test; depth is bits per sample, not per pixel. The flags default to false so that plain kinds
// can leave them out.
struct PngKind {
    const char* name;
    int colourType;
    int depth;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk: palette alphas, or one colour keyed out
};

// A PNG of the kind, written with libpng.
void writePng(const std::string& path, const PngKind& kind) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // ASSERT leaves only this helper, not the test that called it; the caller goes on and fails
    // when it tries to read the file.
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, kW, kH, kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    int channels = 1;
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(1u << kind.depth);
        std::vector<png_byte> alphas(palette.size());
        for (std::size_t i = 0; i < palette.size(); ++i) {
            // The casts wrap modulo 256, so the channels stay unlike each other over a long
            // palette: entry 10 is red 530 - 512 = 18, green 85, blue 100.
            palette[i] = {png_byte(i * 53), png_byte(255 - i * 17), png_byte(i * i)};
            alphas[i] = png_byte(i * 97);
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (kind.transparency) {
            // Alphas are given for only the first half of the palette, 128 of 256 or 8 of 16. PNG
            // treats entries past the end of tRNS as opaque, so a decoder has to fill in the rest
            // itself.
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size() / 2), nullptr);
        }
    } else {
        // Samples per pixel, which sets the row layout below. A palette picture keeps 1, since its
        // one sample is the index.
        channels = kind.colourType == PNG_COLOR_TYPE_GRAY         ? 1
                   : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                   : kind.colourType == PNG_COLOR_TYPE_RGB        ? 3
                                                                  : 4;
        if (kind.transparency) {
            // The colour of the pixel at (2, 1), keyed out.
            png_color_16 key{};
            // Grey files use only the gray field and RGB files only the other three, so one key
            // serves both. For an 8-bit RGB file it is (201, 16, 87).
            key.gray = sample(2, 1, 0, kind.depth);
            key.red = sample(2, 1, 0, kind.depth);
            key.green = sample(2, 1, 1, kind.depth);
            key.blue = sample(2, 1, 2, kind.depth);
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_write_info(png, info);
    if (kind.depth == 16) {
        // PNG stores 16-bit samples high byte first. The swap is a transformation of the rows, so
        // it is set after the header is written and before any row is.
        png_set_swap(png); // the rows below are in this machine's order
    }
    const int bits = channels * kind.depth;
    // The bits are rounded up to whole bytes, with one spare: at 1 bit, (13 + 7) / 8 + 1 = 3. The
    // rows must start as zeros because the packed depths are ORed in.
    std::vector<std::vector<png_byte>> rows(kH, std::vector<png_byte>((kW * bits + 7) / 8 + 1));
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            for (int c = 0; c < channels; ++c) {
                const png_uint_16 value = sample(x, y, c, kind.depth);
                if (kind.depth == 16) {
                    // The rows are plain bytes, so a 16-bit sample is copied in rather than stored
                    // through a wider pointer.
                    std::memcpy(&rows[y][(x * channels + c) * 2], &value, 2);
                } else if (kind.depth == 8) {
                    rows[y][x * channels + c] = static_cast<png_byte>(value);
                } else { // one channel of 1, 2 or 4 bits, packed from the high bit
                    const int bit = x * kind.depth;
                    // Depths 1, 2 and 4 divide 8, so a sample never straddles two bytes. At 2
                    // bits, x = 5 starts at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4.
                    rows[y][bit / 8] |= static_cast<png_byte>(value << (8 - kind.depth - bit % 8));
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) {
        pointers.push_back(row.data());
    }
    // Takes the whole picture at once because libpng then makes the Adam7 passes itself; writing
    // row by row would need a loop over the passes for interlaced kinds.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// A JPEG written with libjpeg: `components` 1 (grey) or 3, with the given sampling of the
// colour planes (2 x 2 is the usual 4:2:0).
void writeJpeg(const std::string& path, int components, int sampling, bool progressive) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it, and must outlive the compressor.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = 29; // not a multiple of the blocks, so the edges are upsampled too
    jpeg.image_height = 19;
    jpeg.input_components = components;
    jpeg.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Reads in_color_space, so that is set first. It also resets the sampling factors and the scan
    // layout, so the changes to those come after it.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 85, TRUE);
    if (components == 3) {
        // Component 0 is the brightness plane; the colour planes stay at 1 x 1. A factor of 2
        // therefore halves the colour in both directions (4:2:0), and 1 keeps it whole (4:4:4).
        jpeg.comp_info[0].h_samp_factor = sampling;
        jpeg.comp_info[0].v_samp_factor = sampling;
    }
    if (progressive) {
        jpeg_simple_progression(&jpeg);
    }
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<JSAMPLE> row(29 * components);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (jpeg.next_scanline < jpeg.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = static_cast<JSAMPLE>(sample(static_cast<int>(i), jpeg.next_scanline, 0, 8));
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&jpeg, &pointer, 1);
    }
    // Flushes the last of the compressed data to the file, so it must come before the destroy and
    // the fclose.
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    std::fclose(file);
}

// SDL2_image's picture of the file, converted to RGBA32, against ours.
void expectAsSdlImage(const std::string& path) {
    SCOPED_TRACE(path);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes R, G, B, A in memory whatever the machine's byte order, which gives
    // one layout to compare in for every source format.
    SDL_Surface* theirs = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::string error;
    // The caller owns the surface that comes back. It is compared as it is, without a conversion,
    // so a decoder that returned some other picture would show here.
    SDL_Surface* ours = ImageDecoder::decodeFile(path, error);
    ASSERT_NE(ours, nullptr) << error;
    EXPECT_TRUE(backendtest::sameRgba(ours, theirs));
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}

// No kind here keys out a colour in a grey picture: there the expected pixels differ from
// SDL2_image's, and the next test works them out from the samples instead.
TEST(ImageDecoderTest, EveryKindOfPngGivesSdlImagesPixels) {
    TempDir dir;
    const PngKind kinds[] = {
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"rgba8-interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8},
        {"rgb8-keyed", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16},
        {"grey1", PNG_COLOR_TYPE_GRAY, 1},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2},
        {"grey4", PNG_COLOR_TYPE_GRAY, 4},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8},
        {"grey16", PNG_COLOR_TYPE_GRAY, 16},
        {"grey-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey-alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true},
        {"palette1", PNG_COLOR_TYPE_PALETTE, 1},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette8", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette8-alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"palette4-alphas-interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, true},
    };
    for (const PngKind& kind : kinds) {
        const std::string path = dir.file(std::string(kind.name) + ".png");
        writePng(path, kind);
        expectAsSdlImage(path);
    }
}

// SDL2_image made a grey picture with one grey keyed out into coloured noise; it is grey,
// with that grey transparent.
TEST(ImageDecoderTest, AGreyPngWithAKeyedGreyIsGrey) {
    TempDir dir;
    const std::string path = dir.file("grey-keyed.png");
    writePng(path, {"grey8-keyed", PNG_COLOR_TYPE_GRAY, 8, false, true});
    std::string error;
    SDL_Surface* ours = ImageDecoder::decodeFile(path, error);
    ASSERT_NE(ours, nullptr) << error;
    // The same call writePng makes for its key, so the two must change together. It gives 201, and
    // each pixel of that grey must come out with alpha 0 and its grey kept in the colour channels.
    const Uint8 key = static_cast<Uint8>(sample(2, 1, 0, 8));
    int keyed = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Uint8 grey = static_cast<Uint8>(sample(x, y, 0, 8));
            const backendtest::Rgba p = backendtest::pixelAt(ours, x, y);
            // Compared as vectors so that a failure prints all four channels at once.
            ASSERT_EQ(std::vector<int>({p.r, p.g, p.b, p.a}),
                      std::vector<int>({grey, grey, grey, grey == key ? 0 : 255}))
                << x << ", " << y;
            keyed += grey == key;
        }
    }
    // Guards against an empty check: the pixel at (2, 1) has the key's grey by construction, so at
    // least one must have been counted.
    EXPECT_GT(keyed, 0);
    SDL_FreeSurface(ours);
}

// JPEG is lossy, so the samples written cannot be expected back. Both decoders read the same file
// and must agree with each other exactly, colour upsampling included.
TEST(ImageDecoderTest, EveryKindOfJpegGivesSdlImagesPixels) {
    TempDir dir;
    struct Case {
        const char* name;
        int components, sampling;
        bool progressive;
    };
    // The grey case's sampling has no effect, as writeJpeg applies it to three components only.
    for (const Case& c : {Case{"420", 3, 2, false}, Case{"444", 3, 1, false},
                          Case{"progressive", 3, 2, true}, Case{"grey", 1, 1, false}}) {
        const std::string path = dir.file(std::string(c.name) + ".jpg");
        writeJpeg(path, c.components, c.sampling, c.progressive);
        expectAsSdlImage(path);
    }
}

// A broken file fails with the decoder's reason, whatever part of it is wrong.
TEST(ImageDecoderTest, BrokenFilesFailWithAReason) {
    TempDir dir;
    writePng(dir.file("good.png"), {"rgb8", PNG_COLOR_TYPE_RGB, 8});
    writeJpeg(dir.file("good.jpg"), 3, 2, false);
    auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    const std::string png = bytesOf(dir.file("good.png"));
    const std::string jpeg = bytesOf(dir.file("good.jpg"));
    std::string corrupt = png;
    // XOR with a non-zero value is sure to change the byte, and the length stays the same, so this
    // is damage and not a cut.
    corrupt[png.size() / 2] ^= 0x5a; // a bad checksum or stream inside the picture data
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // An empty reason is found in any text, so those cases ask only for some message. header.jpg
    // keeps the two bytes that open a JPEG and follows them with filler, so it fails after its
    // type has been recognised.
    for (const Case& c :
         {Case{"cut.png", png.substr(0, png.size() / 2), "ends early"},
          Case{"corrupt.png", corrupt, ""}, Case{"cut.jpg", jpeg.substr(0, 200), ""},
          Case{"header.jpg", jpeg.substr(0, 2) + std::string(40, 'x'), ""}}) {
        const std::string path = dir.file(c.name);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the decoder opens the file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string error;
        SDL_Surface* decoded = ImageDecoder::decodeFile(path, error);
        EXPECT_EQ(decoded, nullptr) << c.name;
        // SDL accepts null here; the call matters only if a broken file did decode.
        SDL_FreeSurface(decoded);
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
