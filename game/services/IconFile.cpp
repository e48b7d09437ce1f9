/*
 * Accepts a picture by its header alone, so nothing is decoded to judge it; the download passes a
 * body to isIcon, and checkSaved applies the same test to the start of a saved file.
 */
#include "game/services/IconFile.h"

#include "engine/base/ImageHeader.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <optional>

bool IconFile::isIcon(std::string_view head, std::string& why) {
    const std::optional<engine::ImageHeader::Info> header = engine::ImageHeader::read(head, why);
    if (!header) {
        return false;
    }
    const engine::Size size = header->size;
    // A side of exactly 512 passes; 513 x 10 fails.
    if (size.width > kMaxSide || size.height > kMaxSide) {
        why = "a picture of " + std::to_string(static_cast<int>(size.width)) + " x " +
              std::to_string(static_cast<int>(size.height)) + " pixels, over " +
              std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
        return false;
    }
    return true;
}

bool IconFile::checkSaved(const std::string& path) {
    const engine::FileRead head =
        engine::FileUtils::instance().getFileHead(path, engine::ImageHeader::kMaxHeadBytes);
    std::string why = head.why.empty() ? "cannot be read" : head.why;
    if (head && isIcon(head.bytes, why)) {
        return true;
    }
    // With the file gone, HttpClientUtil::queueIcons counts the icon as missing and queues it
    // ahead of the saved ones.
    std::remove(path.c_str());
    engine::log("icon %s is not a PNG or JPEG of at most %d x %d pixels (%s): deleted",
                path.c_str(), kMaxSide, kMaxSide, why.c_str());
    return false;
}
