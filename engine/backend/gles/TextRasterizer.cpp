/*
 * Turns UTF-8 text into a picture in three passes: split it into lines of code points, place each
 * line's glyphs along a pen to learn the width, then size the picture and draw the glyphs into its
 * alpha. Measuring comes first because the picture must be as wide as the widest line. Parsed
 * fonts stay in a map for the rasterizer's lifetime.
 */
#include "engine/backend/gles/TextRasterizer.h"

#include "engine/base/Log.h"
#include "engine/platform/ReadFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// The parsed info points into data, so the bytes must stay unchanged for as long as info is used.
struct TextRasterizer::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// The shipped font is 4.2 MB; a large CJK font is about 20 MB.
constexpr std::size_t kMaxFontBytes = 64u << 20;

// Splits UTF-8 text into lines of code points; each ill-formed byte becomes U+FFFD.
std::vector<std::u32string> decodeLines(const std::string& text) {
    // Starts with one line, so empty text still has the height of a line.
    std::vector<std::u32string> lines(1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos++]);
        // The number of continuation bytes the lead byte announces. The euro sign, E2 82 AC, has
        // two: 2, then 0x82, then 0x20AC.
        int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t code = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : lead & 0x1F;
        if (lead < 0x80) {
            code = lead;
        } else if (lead < 0xC2 || lead > 0xF4) {
            // Stray continuation bytes, C0 and C1 (which could only start overlong forms) and
            // leads above F4. None takes following bytes with it.
            code = kReplacement;
            more = 0;
        }
        for (; more > 0; --more) {
            const auto next = pos < text.size() ? static_cast<unsigned char>(text[pos]) : 0;
            // The byte that breaks a sequence is not consumed but read again as a new lead: C3 41
            // gives U+FFFD and then "A". The end of the text counts as such a break.
            if ((next & 0xC0) != 0x80) {
                code = kReplacement;
                break;
            }
            code = (code << 6) | (next & 0x3F);
            ++pos;
        }
        if (code == U'\n') {
            lines.emplace_back();
        } else {
            // The lead F4 can still reach past the last code point: F4 90 80 80 is 0x110000.
            lines.back().push_back(code > 0x10FFFF ? kReplacement : code);
        }
    }
    return lines;
}

// One line's glyphs at their pen positions, in pixels.
struct PlacedGlyph {
    int glyph;
    float x;
};

// Walks the pen along the line, adding kerning between neighbours before each glyph and its
// advance after. At scale 0.5, an advance of 20 units and kerning of -2 put the second glyph at 10
// - 1 = 9. The width is the final pen position, not the extent of the ink.
std::vector<PlacedGlyph> placeLine(const stbtt_fontinfo& info, float scale,
                                   const std::u32string& line, float& width) {
    std::vector<PlacedGlyph> placed;
    float pen = 0;
    int previous = 0;
    for (char32_t code : line) {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(code));
        // Zero stands for the start of the line and also for the font's missing glyph, so neither
        // is kerned with what follows.
        if (previous) {
            pen += scale * stbtt_GetGlyphKernAdvance(&info, previous, glyph);
        }
        placed.push_back({glyph, pen});
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        pen += scale * advance;
        previous = glyph;
    }
    width = pen;
    return placed;
}

// Adds one glyph's coverage to the picture's alpha, clipped to the picture.
void drawGlyph(const stbtt_fontinfo& info, float scale, const PlacedGlyph& placed, int baseline,
               RgbaImage& image) {
    // The whole part of the position picks the pixel column and the fraction goes to the glyph's
    // rendering, so spacing is not rounded per glyph: 10.25 is column 10 with a shift of 0.25.
    const float shift = placed.x - std::floor(placed.x);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, placed.glyph, scale, scale, shift, 0, &x0, &y0, &x1,
                                    &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    // Glyphs without ink, such as the space, have an empty box.
    if (w <= 0 || h <= 0) {
        return;
    }
    std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * h);
    stbtt_MakeGlyphBitmapSubpixel(&info, coverage.data(), w, h, w, scale, scale, shift, 0,
                                  placed.glyph);
    const int left = static_cast<int>(std::floor(placed.x)) + x0;
    // Box rows count downwards from the baseline, so y0 is negative for ink above it.
    const int top = baseline + y0;
    for (int row = 0; row < h; ++row) {
        const int y = top + row;
        for (int col = 0; col < w && y >= 0 && y < image.height; ++col) {
            const int x = left + col;
            if (x < 0 || x >= image.width) {
                continue;
            }
            unsigned char& alpha =
                image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
            // The larger value wins where glyphs overlap, so a glyph's empty box corners do not
            // erase its neighbour and the byte cannot overflow.
            alpha = std::max(alpha, coverage[static_cast<std::size_t>(row) * w + col]);
        }
    }
}

} // namespace

// Defined here because the map's unique_ptr needs the complete Font to destroy it.
TextRasterizer::TextRasterizer() = default;
TextRasterizer::~TextRasterizer() = default;

TextRasterizer::Font* TextRasterizer::font(const std::string& path) {
    auto found = fonts_.find(path);
    if (found != fonts_.end()) {
        return found->second.get();
    }
    auto loaded = std::make_unique<Font>();
    const FileRead file = readFile(path, kMaxFontBytes);
    loaded->data.assign(file.bytes.begin(), file.bytes.end());
    const int offset =
        loaded->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(loaded->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&loaded->info, loaded->data.data(), offset)) {
        log("Renderer: cannot open font \"%s\"%s", path.c_str(),
            file.why.empty() ? "" : (" (" + file.why + ")").c_str());
        return nullptr;
    }
    // The map owns the font and nothing removes it, so the returned pointer lasts as long as the
    // rasterizer.
    return fonts_.emplace(path, std::move(loaded)).first->second.get();
}

std::optional<RgbaImage> TextRasterizer::render(const std::string& fontPath, int pixelSize,
                                                const std::string& utf8Text) {
    Font* loaded = font(fontPath);
    if (!loaded || pixelSize <= 0) {
        return std::nullopt;
    }
    const stbtt_fontinfo& info = loaded->info;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Descent is negative, so subtracting it adds. At scale 1/64, ascent 1600, descent -448 and
    // gap 128 give a height of 32, a skip of 34 and a baseline at 25; three lines are then 32 + 2
    // * 34 = 100 pixels high.
    const int lineHeight = static_cast<int>(std::ceil((ascent - descent) * scale));
    const int lineSkip = static_cast<int>(std::ceil((ascent - descent + gap) * scale));
    const int baseline = static_cast<int>(std::ceil(ascent * scale));

    const std::vector<std::u32string> lines = decodeLines(utf8Text);
    std::vector<std::vector<PlacedGlyph>> placed;
    float widest = 0;
    for (const std::u32string& line : lines) {
        float width = 0;
        placed.push_back(placeLine(info, scale, line, width));
        widest = std::max(widest, width);
    }
    RgbaImage image;
    image.width = std::max(1, static_cast<int>(std::ceil(widest)));
    image.height = lineHeight + static_cast<int>(lines.size() - 1) * lineSkip;
    // All pixels are white, even those that stay transparent, so a quad's colour alone sets the
    // colour of the text.
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 0;
    }
    for (std::size_t line = 0; line < placed.size(); ++line) {
        for (const PlacedGlyph& glyph : placed[line]) {
            drawGlyph(info, scale, glyph, baseline + static_cast<int>(line) * lineSkip, image);
        }
    }
    return image;
}

} // namespace engine
