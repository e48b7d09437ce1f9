// Two berry-run processes on one data folder: the second is refused, so it cannot save its
// store over what the first earned.
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using ::testing::HasSubstr;
using testsupport::readFile;

namespace {

class OneGamePerDataFolderTest : public ::testing::Test {
protected:
    std::string data() const { return dir_.path() + "/data"; }
    std::string prefs() const { return readFile(data() + "/prefs.json"); }

    // berry-run in the foreground: the exit code, stderr kept. A window run is given a display
    // that does not exist, so it can only get as far as the checks made before the window.
    int run(const std::string& args) {
        const std::string command = "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=alsa DISPLAY=:4711 '" +
                                    std::string(BERRY_RUN) + "' " + args + " --data-dir '" +
                                    data() + "' >/dev/null 2>'" + dir_.file("err") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Starts level 1's three-star replay in the background and returns once the game has
    // played past the level's end (its panel, and the stars with it, come at frame 2263): it
    // is then held there, stopped.
    pid_t startFirstGame() {
        const std::string trace = dir_.file("trace");
        EXPECT_EQ(::mkfifo(trace.c_str(), 0600), 0);
        // The reader first: a trace FIFO nobody reads is refused.
        traceFd_ = ::open(trace.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(traceFd_, 0);
        const std::string script = BERRY_SOURCE_DIR "/replays/level1-stars.txt";
        const std::vector<std::string> args = {BERRY_RUN,  "--headless", "--level",    "1",
                                               "--input",  script,       "--trace",    trace,
                                               "--frames", "36000",      "--data-dir", data()};
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        EXPECT_EQ(posix_spawn(&first_, BERRY_RUN, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        if (!readTraceTo(2270)) {
            ADD_FAILURE() << "the first game ended before its level did";
            return first_;
        }
        ::kill(first_, SIGSTOP);
        return first_;
    }
    // Reads the first game's trace until a line of `frame` or later (each begins {"frame":N);
    // false when the game ends first. The poll's wait only spares the processor.
    bool readTraceTo(int frame) {
        std::string line;
        for (;;) {
            pollfd ready{traceFd_, POLLIN, 0};
            ::poll(&ready, 1, 100);
            char bytes[4096];
            const ssize_t got = ::read(traceFd_, bytes, sizeof bytes);
            for (ssize_t i = 0; i < got; ++i) {
                if (bytes[i] != '\n') {
                    line += bytes[i];
                } else if (std::atoi(line.c_str() + line.find(':') + 1) >= frame) {
                    return true;
                } else {
                    line.clear();
                }
            }
            // No writer (yet, or any more), or nothing written yet.
            if (got <= 0 && ::waitpid(first_, nullptr, WNOHANG) == first_) {
                first_ = -1;
                return false;
            }
        }
    }
    // Kills the first game and returns how it ended.
    int endFirstGame() {
        ::kill(first_, SIGKILL);
        int status = 0;
        ::waitpid(first_, &status, 0);
        first_ = -1;
        return status;
    }
    void TearDown() override {
        if (first_ > 0) {
            endFirstGame();
        }
        if (traceFd_ >= 0) {
            ::close(traceFd_);
        }
    }

    testsupport::TempDir dir_;
    int traceFd_ = -1;
    pid_t first_ = -1;
};

} // namespace

// The player's case: one window earned level 1's stars, a second window started on the same
// folder (a double click on the icon) and muted. The second is refused, saying why, and the
// first's progress is whole; once the first is gone, even killed, the folder is free again.
TEST_F(OneGamePerDataFolderTest, ASecondGameIsRefusedAndTheFirstKeepsItsProgress) {
    const pid_t first = startFirstGame();
    const std::string earned = prefs();
    ASSERT_THAT(earned, HasSubstr("\"level_star\":\"3|0|"));
    ASSERT_THAT(earned, HasSubstr("\"reccord_level\":2"));

    const std::string mute = dir_.file("mute.txt", "60 tap Button_Sound\n");
    for (const std::string& second :
         {std::string("--frames 1"), "--headless --input '" + mute + "' --frames 70"}) {
        EXPECT_EQ(run(second), 1) << second;
        EXPECT_THAT(readFile(dir_.file("err")),
                    HasSubstr("another Berry Run (pid " + std::to_string(first) +
                              ") is using the data folder " + data() + "/"))
            << second;
        EXPECT_EQ(prefs(), earned) << second;
    }

    ASSERT_TRUE(WIFSIGNALED(endFirstGame()));
    ASSERT_EQ(run("--headless --input '" + mute + "' --frames 70"), 0)
        << readFile(dir_.file("err"));
    EXPECT_THAT(prefs(), HasSubstr("\"level_star\":\"3|0|"));
    EXPECT_THAT(prefs(), HasSubstr("\"reccord_level\":2"));
    EXPECT_THAT(prefs(), HasSubstr("\"sound_switch\":true"));
}
