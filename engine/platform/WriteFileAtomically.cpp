/*
 * Writes a buffer to a temporary sibling file and renames it over the target as the last step, so
 * a failure before then leaves the target's old contents alone. Once the temporary is open,
 * failures go through one lambda that reports, closes and deletes.
 */
#include "engine/platform/WriteFileAtomically.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace engine {

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string& error, bool syncToDisk) {
    const std::string temporary = path + ".part";
    // The reason is taken at once, before the clean-up can change errno.
    const auto fail = [&](const std::string& file, std::FILE* open) {
        error = file + ": " + std::strerror(errno);
        if (open) {
            std::fclose(open);
        }
        std::remove(temporary.c_str());
        return false;
    };
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = temporary + ": " + std::strerror(errno);
        return false;
    }
    // Size 0 skips fwrite and yields an empty file. The flush must precede fsync, which cannot see
    // bytes still in the stdio buffer.
    if ((size > 0 && std::fwrite(data, 1, size, file) != size) || std::fflush(file) != 0 ||
        (syncToDisk && ::fsync(::fileno(file)) != 0)) {
        return fail(temporary, file);
    }
    if (std::fclose(file) != 0) {
        // The stream is gone even when fclose fails, so it must not be closed again.
        return fail(temporary, nullptr);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail(path, nullptr);
    }
    return true;
}

} // namespace engine
