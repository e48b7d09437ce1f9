/*
 * Reads a regular file into memory under a byte cap. Both public functions share one routine and
 * differ only in whether a file past the cap is refused or cut. The path is opened first and
 * judged through the descriptor, then read in chunks until the limit or the end, and failures come
 * back in the result's status and reason.
 */
#include "engine/platform/ReadFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a plain file";
}

FileRead refused(const std::string& why) {
    FileRead result;
    result.status = FileRead::Status::Refused;
    result.why = why;
    return result;
}

// Uses the largest unit that divides the cap evenly, so the number shown is exact: 1048576 gives
// "1 MB", 2048 gives "2 KB" and 1500 stays "1500 bytes".
std::string overCap(std::size_t maxBytes) {
    const std::string cap = maxBytes % (1 << 20) == 0 ? std::to_string(maxBytes >> 20) + " MB"
                            : maxBytes % 1024 == 0    ? std::to_string(maxBytes >> 10) + " KB"
                                                      : std::to_string(maxBytes) + " bytes";
    return "larger than the " + cap + " such a file may hold";
}

// `wholeOnly`: a file with more than maxBytes is refused rather than cut.
FileRead read(const std::string& path, std::size_t maxBytes, bool wholeOnly) {
    if (path.empty()) {
        return {};
    }
    // Non-blocking, so a FIFO without a writer cannot hold the open; no controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is not a folder, so the name cannot exist either and
        // counts as missing, not refused.
        if (errno == ENOENT || errno == ENOTDIR) {
            return {};
        }
        return refused(std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return refused(std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return refused(std::string(kindOf(info.st_mode)) + ", not a regular file");
    }
    // A negative size is clamped before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const auto size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    if (wholeOnly && size > maxBytes) {
        return refused(std::to_string(size) + " bytes, " + overCap(maxBytes));
    }
    FileRead result;
    result.bytes.reserve(std::min(size, maxBytes));
    // One byte past the cap tells a file that grew since fstat (or reports no size) apart.
    const std::size_t limit = wholeOnly && maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    char buffer[65536];
    // With a cap of 10, a whole read stops at 11 bytes and the check after the loop refuses it,
    // while a head read stops at 10 and passes.
    while (result.bytes.size() < limit) {
        const ssize_t got =
            ::read(fd, buffer, std::min(sizeof buffer, limit - result.bytes.size()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return refused(std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (result.bytes.size() > maxBytes) {
        return refused(overCap(maxBytes));
    }
    // Set only once reading has ended well, since the default status is Missing; an empty file is
    // Read with no bytes.
    result.status = FileRead::Status::Read;
    return result;
}

} // namespace

FileRead readFile(const std::string& path, std::size_t maxBytes) {
    return read(path, maxBytes, true);
}

FileRead readFileHead(const std::string& path, std::size_t maxBytes) {
    return read(path, maxBytes, false);
}

} // namespace engine
