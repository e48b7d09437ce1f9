#include "hosts/desktop/OutputFile.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {

// A window's reader that falls too far behind: the writes never wait, the output ends after
// a whole line with one message, and what was held by then still reaches the reader when it
// reads again.
TEST(OutputFileTest, AWindowsReaderTooFarBehindGetsWholeLinesUpToWhereTheOutputEnded) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::size_t maxHeld = 128 * 1024;
    desktop::OutputFile out(fds[1], "--trace", "t", desktop::OutputFile::Reader::NeverWaited,
                            maxHeld);
    ASSERT_EQ(::fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
    const std::string line = std::string(999, 'x') + "\n";
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 400; ++i) { // 400 KB: more than the pipe and the bound hold
        out.write(line);
    }
    EXPECT_TRUE(out.failed());
    std::string read;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
            read.append(buffer, static_cast<std::size_t>(got));
        }
    });
    EXPECT_FALSE(out.close());
    reader.join();
    ::close(fds[0]);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "berry-run: --trace: \"t\" is read too slowly (over 128 KB behind the game): "
                    "nothing more is written to it\n");
    EXPECT_EQ(read.size() % line.size(), 0u); // it ends after a line
    EXPECT_GE(read.size(), maxHeld);
    EXPECT_LT(read.size(), 400 * line.size());
}

} // namespace
