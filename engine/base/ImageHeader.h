#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The format and pixel size of a PNG or JPEG read from the first bytes of its file, without
// decoding the picture (how a tileset saved without its image size learns it, as Tiled does,
// and how a file is judged before it reaches a decoder).
class ImageHeader {
public:
    enum class Format { Png, Jpeg };
    struct Info {
        Format format;
        Size size;
    };

    // Bytes worth reading: a PNG needs 24; a JPEG's frame header follows its metadata
    // segments, which rarely reach this far.
    static constexpr std::size_t kMaxHeadBytes = 256 * 1024;

    // The format its signature names and the size, or nullopt with what is wrong in `error`.
    [[nodiscard]] static std::optional<Info> read(std::string_view head, std::string& error);
    // The size alone.
    [[nodiscard]] static std::optional<Size> readSize(std::string_view head, std::string& error);

private:
    static std::optional<Size> readPng(std::string_view head, std::string& error);
    static std::optional<Size> readJpeg(std::string_view head, std::string& error);
};

} // namespace engine
