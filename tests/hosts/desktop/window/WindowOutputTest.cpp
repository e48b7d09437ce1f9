// The window's --trace and --record outputs when what takes them misbehaves: a reader that
// stops or goes away, a device that refuses every write. The window plays on and says so.
#include "tests/hosts/desktop/window/WindowFixture.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using ::testing::HasSubstr;

namespace {

using windowtest::Hands;
using windowtest::slurp;
using WindowOutputTest = windowtest::WindowFixture;

// Sends this process's stderr to a file while it lives, so a test can read it mid-run.
class StderrToFile {
public:
    explicit StderrToFile(const std::string& file) : file_(file), saved_(::dup(2)) {
        std::fflush(stderr);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrToFile() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

    std::string text() const {
        std::fflush(stderr);
        return slurp(file_);
    }

private:
    std::string file_;
    int saved_;
};

// A trace reader that never reads (the pipe fills after a few hundred frames) or that goes
// away after the first frame: every frame is still played, the window closes normally
// (settings.json written), the failure is told, and the exit code says the trace is not
// whole.
TEST_F(WindowOutputTest, ATraceReaderThatStopsOrGoesAwayNeitherFreezesNorEndsTheWindow) {
    struct Case {
        const char* reader;
        bool goesAway;
        const char* told;
    };
    for (const Case& c : {Case{"never reads", false, "\" is no longer read: its last"},
                          Case{"goes away", true, "\": Broken pipe"}}) {
        SCOPED_TRACE(c.reader);
        const std::string fifo = path(std::string("fifo-") + (c.goesAway ? "gone" : "stuck"));
        const std::string data = path(std::string("data-") + (c.goesAway ? "gone" : "stuck"));
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        Hands hands;
        std::uint64_t frames = 0;
        hands.at(0, [&] {
            if (c.goesAway) {
                ::close(reader);
                reader = -1;
            }
        });
        for (std::uint64_t frame = 0; frame < 400; ++frame) {
            hands.at(frame, [&frames] { ++frames; });
        }
        int code = 0;
        std::string told;
        {
            StderrToFile err(path("err"));
            code = window({"--level", "1", "--frames", "400", "--trace", fifo, "--data-dir", data},
                          hands);
            told = err.text();
        }
        if (reader >= 0) {
            ::close(reader);
        }
        EXPECT_EQ(frames, 400u);
        EXPECT_EQ(code, 1);
        EXPECT_THAT(told, HasSubstr("berry-run: --trace: "));
        EXPECT_THAT(told, HasSubstr(c.told));
        EXPECT_TRUE(std::filesystem::exists(data + "/settings.json"));
    }
}

// A device that refuses every write is told at the first one, not when the window closes.
TEST_F(WindowOutputTest, ARecordingThatCannotBeWrittenIsToldAtOnce) {
    if (!std::filesystem::is_character_file("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    Hands hands;
    std::string toldByFrame2;
    StderrToFile err(path("err"));
    hands.at(2, [&] { toldByFrame2 = err.text(); });
    EXPECT_EQ(window({"--frames", "5", "--record", "/dev/full", "--data-dir", path("data")}, hands),
              1);
    EXPECT_THAT(toldByFrame2,
                HasSubstr("--record: cannot write \"/dev/full\": No space left on device"));
    EXPECT_EQ(err.text(), toldByFrame2); // once
}

} // namespace
