#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace testsupport {

// What an unlucky user or an attacker leaves where the game expects a file.
enum class Hostile { Folder, Fifo, DevZeroLink, Oversized };

inline constexpr Hostile kHostileKinds[] = {Hostile::Folder, Hostile::Fifo, Hostile::DevZeroLink,
                                            Hostile::Oversized};

struct HostileText {
    const char* name;
    const char* why; // the part of the refusal that says why
};

// In the order of Hostile.
inline constexpr HostileText kHostileTexts[] = {
    {"folder", "a folder, not a regular file"},
    {"FIFO", "a FIFO, not a regular file"},
    {"link to /dev/zero", "a character device, not a regular file"},
    {"oversized file", "bytes, larger than the"},
};

inline const char* hostileName(Hostile kind) {
    return kHostileTexts[static_cast<int>(kind)].name;
}

inline const char* hostileWhy(Hostile kind) {
    return kHostileTexts[static_cast<int>(kind)].why;
}

// Puts `kind` at `path` (replacing what is there). The oversized file is sparse, 1 GB: over
// every reader's cap and no disk used. A FIFO nobody writes would hold a blocking read for
// ever; the test's time-out catches that.
inline void makeHostile(const std::string& path, Hostile kind) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    switch (kind) {
    case Hostile::Folder:
        std::filesystem::create_directory(path);
        break;
    case Hostile::Fifo:
        ::mkfifo(path.c_str(), 0600);
        break;
    case Hostile::DevZeroLink:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
    case Hostile::Oversized:
        std::ofstream(path, std::ios::binary) << "{";
        std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
        break;
    }
}

} // namespace testsupport
