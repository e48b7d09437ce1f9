#pragma once

#include "engine/backend/gles/RgbaImage.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Draws text with a TrueType font into white pixels whose alpha is the glyph coverage.
// Lines break at newlines only. The picture is as wide as the widest line and as high as
// the font's line height plus one line skip per further line; empty text gives one
// transparent column of the line height. Fonts are read once per file.
class TextRasterizer {
public:
    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // `pixelSize` is the em size in pixels. Empty, after a log line, when the font cannot
    // be read.
    [[nodiscard]] std::optional<RgbaImage> render(const std::string& fontPath, int pixelSize,
                                                  const std::string& utf8Text);

private:
    struct Font;
    Font* font(const std::string& path);

    std::map<std::string, std::unique_ptr<Font>> fonts_;
};

} // namespace engine
