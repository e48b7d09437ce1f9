#pragma once

#include "hosts/android/RgbaImage.h"

#include <optional>
#include <string>

namespace android_host {

// Decodes a PNG (or JPEG) file into RGBA pixels; empty, after a log line naming the file,
// when it cannot be read or decoded.
[[nodiscard]] std::optional<RgbaImage> decodeImageFile(const std::string& fullPath);

} // namespace android_host
