#pragma once

#include <string>
#include <string_view>

// A promoted app's icon as the download saves it and the strip shows it: accepted only when
// its first bytes are a PNG or JPEG header of at most 512 x 512 pixels, whatever its name
// says, so no download can reach another decoder or ask for a huge picture.
class IconFile {
public:
    IconFile() = delete;

    static constexpr int kMaxSide = 512;

    // True when `head` (the file's first bytes, or all of them) is such a header; else false
    // with the reason in `why`.
    static bool isIcon(std::string_view head, std::string& why);
    // Judges the saved file at `path` before it is decoded (an older build may have saved
    // anything): one that fails is deleted, with one log line, and false returned.
    static bool checkSaved(const std::string& path);
};
