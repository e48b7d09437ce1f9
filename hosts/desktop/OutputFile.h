#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace desktop {

// A file the run writes as it goes (--trace, --record, --frame-stats). Headless, a reader
// that is slow makes the run wait, as a Unix filter does. A window never waits for one: its
// descriptor does not block, and what a pipe cannot take yet is held and handed on with the
// next writes; a reader more than `maxHeld` bytes behind ends the output after its last
// whole line, and one that stops reading at the end gets a second before the rest is
// dropped. The first failure (a write refused, a reader gone or lagging) is told on stderr
// at once, as "berry-run: FLAG: ...", and nothing more is written.
class OutputFile {
public:
    static constexpr std::size_t kMaxHeld = 4 << 20;

    enum class Reader { Waited, NeverWaited };

    // The file opened for writing (a regular file created or emptied; a FIFO or device
    // written into, a FIFO nobody reads refused at once); nullptr with the reason in `error`
    // ("FLAG: cannot write "FILE": why") when it cannot.
    static std::unique_ptr<OutputFile> open(const std::string& flag, const std::string& file,
                                            Reader reader, std::string& error);
    // Takes `fd` (open for writing) as the output named `file` of `flag`.
    OutputFile(int fd, std::string flag, std::string file, Reader reader,
               std::size_t maxHeld = kMaxHeld);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Whole lines only, so that an output that ends early ends after a line.
    void write(std::string_view lines);
    // Hands on what is held now: a crash after it loses none of it.
    void flush();
    // Hands on the rest and closes; false when anything was not written (already told).
    [[nodiscard]] bool close();

    bool failed() const { return failed_; }

private:
    // Writes what is held, waiting for the reader only headless; false on a failure.
    bool handOn();
    void fail(const std::string& why);
    std::size_t held() const { return buffer_.size() - sent_; }

    int fd_;
    std::string flag_;
    std::string file_;
    Reader reader_;
    std::size_t maxHeld_;
    std::string buffer_;   // what is held from sent_ on
    std::size_t sent_ = 0; // bytes at the front of buffer_ already written
    bool failed_ = false;
};

} // namespace desktop
