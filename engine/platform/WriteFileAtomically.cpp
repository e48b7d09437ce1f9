/*
 * Puts bytes at a path through a temporary file and a rename. Links are resolved first, then what
 * stands at the target decides the route: a folder is refused, another special node is written in
 * place, and a regular file or a free name gets the replacement. The low-level steps report
 * through errno, so each caller turns it into text before making another call that could change
 * it.
 */
#include "engine/platform/WriteFileAtomically.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

// The kernel may take fewer bytes than asked: with 10 left and 4 taken, the pointer moves on by 4
// and 6 remain for the next turn. On false, errno holds the reason.
bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, bytes, size);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            // A write of zero bytes sets no errno, so one is supplied; otherwise the caller would
            // report a stale reason.
            if (wrote == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// A FIFO, device or other node that is not a file: renaming over it would replace the node,
// so the bytes go into it.
bool writeInto(const std::string& path, const void* data, std::size_t size, std::string& error) {
    std::string why;
    const int fd = openWithoutWaiting(path, 0, why);
    if (fd < 0) {
        error = path + ": " + why;
        return false;
    }
    if (!writeAll(fd, static_cast<const char*>(data), size)) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // Some devices and file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool replaceFile(const std::string& path, const void* data, std::size_t size, std::string& error,
                 bool syncToDisk) {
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
    // The order matters: fflush moves the stdio buffer to the kernel, and only then can fsync push
    // it to the disk. The size test lets an empty file be written without touching `data`, which
    // may then be null.
    if ((size > 0 && std::fwrite(data, 1, size, file) != size) || std::fflush(file) != 0 ||
        (syncToDisk && ::fsync(::fileno(file)) != 0)) {
        return fail(temporary, file);
    }
    // The stream is gone even when fclose fails, so null is passed to keep the clean-up from
    // closing it twice.
    if (std::fclose(file) != 0) {
        return fail(temporary, nullptr);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail(path, nullptr);
    }
    return true;
}

} // namespace

int openWithoutWaiting(const std::string& path, int flags, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0666);
    if (fd < 0) {
        // For a FIFO, a non-blocking open for writing gives ENXIO when no reader has it open.
        error = errno == ENXIO ? "nothing reads it" : std::strerror(errno);
        return -1;
    }
    // Blocking from here: a reader that is slow only makes the write wait.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool followLinks(std::string& path, std::string& error) {
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat info {};
        // A name that does not exist ends the walk successfully, which lets a new file be created
        // where a dangling link points.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return true;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
        const std::string named(target, static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        // A relative target counts from the link's own folder: "/a/b" linking to "c/d" becomes
        // "/a/c/d", while an absolute target replaces the whole path.
        path = named.front() == '/' || slash == std::string::npos
                   ? named
                   : path.substr(0, slash + 1) + named;
    }
    error = path + ": " + std::strerror(ELOOP);
    return false;
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string& error, bool syncToDisk) {
    std::string target = path;
    if (!followLinks(target, error)) {
        return false;
    }
    struct stat info {};
    // When stat fails, as for a new file, the replacement is tried and reports any real obstacle
    // itself.
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) {
            error = target + ": " + std::strerror(EISDIR);
            return false;
        }
        return writeInto(target, data, size, error);
    }
    return replaceFile(target, data, size, error, syncToDisk);
}

} // namespace engine
