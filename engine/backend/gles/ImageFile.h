#pragma once

#include "engine/backend/gles/RgbaImage.h"

#include <optional>
#include <string>

namespace engine {

// Sides of the largest picture decoded: many phone GPUs take no larger texture, and the game's
// own pictures are well within it.
constexpr int kMaxImageSide = 4096;

// Decodes a PNG or JPEG file into RGBA pixels, its header checked first; empty, after a log
// line naming the file, when it cannot be read or decoded or is over kMaxImageSide a side.
[[nodiscard]] std::optional<RgbaImage> decodeImageFile(const std::string& fullPath);

} // namespace engine
