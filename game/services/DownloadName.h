#pragma once

#include <cstddef>
#include <string>

// The one rule for a file name that comes from the network ("ad.json"'s icon names, the
// configuration's own files). The name becomes a file of the writable directory, so it must
// name a file there and nothing else: no path separator, no "..", no leading "." (which
// would hide it), no NUL or control character, and not over kMaxBytes. Every other name is
// fine, whatever its characters or extension: what makes an icon safe is its content
// (IconFile).
class DownloadName {
public:
    DownloadName() = delete;

    // The longest name most file systems take.
    static constexpr std::size_t kMaxBytes = 255;

    // Why `name` cannot be saved in the writable directory; "" when it can.
    static std::string refusal(const std::string& name);
    // As refusal, and an icon must also not be named like a kind of file the game keeps
    // there itself, which a picture would replace: no extension .json, .jsonl, .bak or
    // .damaged anywhere in the name (settings, progress and its copies, analytics and its
    // older file analytics.jsonl.1, the configuration).
    static std::string iconRefusal(const std::string& name);
};
