#include "engine/platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

const char* const kFileName = "berry-run.lock";

// The pid the holder wrote; "" when it has written none yet.
std::string holderPid(int fd) {
    char text[24] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, got > 0 ? static_cast<std::size_t>(got) : 0);
    pid = pid.substr(0, pid.find('\n'));
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : "";
}

} // namespace

DataFolderLock::Outcome DataFolderLock::acquire(const std::string& folder, std::string& message) {
    release();
    std::string path = folder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += kFileName;
    const auto unavailable = [&](const std::string& why) {
        message = "cannot lock the data folder " + folder + ": " + path + ": " + why;
        return Outcome::Unavailable;
    };
    // Not blocking: a FIFO in the lock's place must not hang the start.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    const int openError = errno;
    if (fd < 0 && (openError == EROFS || openError == EACCES)) {
        // A folder that cannot be written is still locked through a lock file already there.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd < 0) {
        // Why the folder cannot be written says more than the missing file.
        return unavailable(std::strerror(openError));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return unavailable("not a regular file");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const std::string pid = holderPid(fd);
            message = "another Berry Run" + (pid.empty() ? "" : " (pid " + pid + ")") +
                      " is using the data folder " + folder;
        }
        ::close(fd);
        return error == EWOULDBLOCK ? Outcome::Busy : unavailable(std::strerror(error));
    }
    // Only the refusal's message reads it, so a failed write changes nothing else.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;
    }
    fd_ = fd;
    return Outcome::Held;
}

void DataFolderLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace engine
