#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The pixel size of a PNG or JPEG read from the first bytes of its file, without decoding
// the picture (how a tileset saved without its image size learns it, as Tiled does).
class ImageHeader {
public:
    // Bytes worth reading: a PNG needs 24; a JPEG's frame header follows its metadata
    // segments, which rarely reach this far.
    static constexpr std::size_t kMaxHeadBytes = 256 * 1024;

    // The size, or nullopt with what is wrong in `error`.
    [[nodiscard]] static std::optional<Size> readSize(std::string_view head, std::string& error);

private:
    static std::optional<Size> readPng(std::string_view head, std::string& error);
    static std::optional<Size> readJpeg(std::string_view head, std::string& error);
};

} // namespace engine
