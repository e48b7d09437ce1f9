#include "hosts/desktop/OutputFile.h"

#include "engine/platform/WriteFileAtomically.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace desktop {

namespace {

// Headless output goes out in pieces this large: a syscall per line would slow the replays.
constexpr std::size_t kChunk = 64 * 1024;
// How long a window's last bytes wait for a reader that takes nothing.
constexpr int kCloseWaitMs = 1000;

} // namespace

std::unique_ptr<OutputFile> OutputFile::open(const std::string& flag, const std::string& file,
                                             Reader reader, std::string& error) {
    // A FIFO with no reader would hang the run before its first frame.
    std::string why;
    const int fd = engine::openWithoutWaiting(file, O_CREAT | O_TRUNC, why);
    if (fd >= 0 && reader == Reader::NeverWaited &&
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        why = std::strerror(errno);
        ::close(fd);
    } else if (fd >= 0) {
        return std::make_unique<OutputFile>(fd, flag, file, reader);
    }
    error = flag + ": cannot write \"" + file + "\": " + why;
    return nullptr;
}

OutputFile::OutputFile(int fd, std::string flag, std::string file, Reader reader,
                       std::size_t maxHeld)
    : fd_(fd), flag_(std::move(flag)), file_(std::move(file)), reader_(reader), maxHeld_(maxHeld) {}

OutputFile::~OutputFile() {
    (void)close(); // a failure has been told
}

void OutputFile::write(std::string_view lines) {
    if (failed_ || fd_ < 0) {
        return;
    }
    if (reader_ == Reader::NeverWaited && held() + lines.size() > maxHeld_ && handOn() &&
        held() + lines.size() > maxHeld_) {
        fail("\"" + file_ + "\" is read too slowly (over " + std::to_string(maxHeld_ / 1024) +
             " KB behind the game): nothing more is written to it");
    }
    if (failed_) {
        return;
    }
    buffer_.append(lines);
    // A window hands each line on at once: a reader watching the file sees it as it comes.
    if (reader_ == Reader::NeverWaited || held() >= kChunk) {
        (void)handOn();
    }
}

void OutputFile::flush() {
    if (fd_ >= 0 && held() > 0) {
        (void)handOn();
    }
}

bool OutputFile::close() {
    if (fd_ < 0) {
        return !failed_;
    }
    while (held() > 0 && handOn() && held() > 0) {
        pollfd room{fd_, POLLOUT, 0};
        const int ready = ::poll(&room, 1, kCloseWaitMs);
        if (ready == 0 || (ready < 0 && errno != EINTR)) {
            fail("\"" + file_ + "\" is no longer read: its last " + std::to_string(held()) +
                 " bytes are dropped");
            break;
        }
    }
    if (::close(fd_) != 0) {
        fail("cannot write \"" + file_ + "\": " + std::strerror(errno));
    }
    fd_ = -1;
    buffer_.clear();
    sent_ = 0;
    return !failed_;
}

bool OutputFile::handOn() {
    while (held() > 0) {
        const ssize_t written = ::write(fd_, buffer_.data() + sent_, held());
        if (written > 0) {
            sent_ += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break; // the reader takes the rest with a later write
        } else {
            fail("cannot write \"" + file_ +
                 "\": " + (written < 0 ? std::strerror(errno) : "a write failed"));
            buffer_.clear();
            sent_ = 0;
            return false;
        }
    }
    if (sent_ == buffer_.size() || sent_ > buffer_.size() / 2) {
        buffer_.erase(0, sent_);
        sent_ = 0;
    }
    return true;
}

void OutputFile::fail(const std::string& why) {
    if (!failed_) {
        std::fprintf(stderr, "berry-run: %s: %s\n", flag_.c_str(), why.c_str());
    }
    failed_ = true;
}

} // namespace desktop
