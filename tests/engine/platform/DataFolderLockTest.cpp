#include "engine/platform/DataFolderLock.h"

#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::DataFolderLock;
using ::testing::HasSubstr;
using testsupport::TempDir;

namespace {

using Outcome = DataFolderLock::Outcome;

// Another process holding the folder's lock until it is told to end, or is killed.
class Holder {
public:
    explicit Holder(const std::string& folder) {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            DataFolderLock lock;
            std::string message;
            const char held = lock.acquire(folder, message) == Outcome::Held ? 'y' : 'n';
            char ignored = 0;
            if (::write(ready[1], &held, 1) == 1) {
                // Returns when the parent closes its end.
                (void)!::read(go[0], &ignored, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        char held = 'n';
        held_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
        go_ = go[1];
    }
    ~Holder() {
        if (pid_ > 0) {
            end(true);
        }
    }
    bool held() const { return held_; }
    pid_t pid() const { return pid_; }
    // Lets the holder end by itself, or kills it; returns once it is gone.
    void end(bool kill) {
        if (kill) {
            ::kill(pid_, SIGKILL);
        }
        ::close(go_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int go_ = -1;
    bool held_ = false;
};

} // namespace

// The second game is refused, told who holds the folder; the kernel frees the folder when the
// holder ends, whether it ends by itself or is killed.
TEST(DataFolderLockTest, AFolderHeldByAnotherProcessIsBusyUntilThatProcessEnds) {
    for (const bool killed : {false, true}) {
        TempDir dir;
        Holder holder(dir.path());
        ASSERT_TRUE(holder.held());
        DataFolderLock lock;
        std::string message;
        EXPECT_EQ(lock.acquire(dir.path() + "/", message), Outcome::Busy);
        EXPECT_EQ(message, "another Berry Run (pid " + std::to_string(holder.pid()) +
                               ") is using the data folder " + dir.path() + "/");

        holder.end(killed);
        EXPECT_EQ(lock.acquire(dir.path(), message), Outcome::Held) << message;
        // Held again, the pid is this process's.
        EXPECT_EQ(testsupport::readFile(dir.file("berry-run.lock")),
                  std::to_string(::getpid()) + "\n");
    }
}

// A game run twice in one process (the tests) takes the folder again once the first is done.
TEST(DataFolderLockTest, AFolderIsFreeAgainOnceReleased) {
    TempDir dir;
    std::string message;
    DataFolderLock first;
    DataFolderLock second;
    ASSERT_EQ(first.acquire(dir.path(), message), Outcome::Held);
    EXPECT_EQ(second.acquire(dir.path(), message), Outcome::Busy);
    first.release();
    EXPECT_EQ(second.acquire(dir.path(), message), Outcome::Held);
}

// Where no lock can be had the game still runs (the caller is told why): a read-only folder
// cannot be saved to anyway.
TEST(DataFolderLockTest, ALockThatCannotBeHadSaysWhy) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("folder/berry-run.lock"));
    std::filesystem::create_directories(dir.file("fifo"));
    ASSERT_EQ(::mkfifo(dir.file("fifo/berry-run.lock").c_str(), 0600), 0);
    const struct {
        std::string folder;
        std::string why;
    } cases[] = {
        {dir.file("missing"), "No such file or directory"},
        {dir.file("folder"), "Is a directory"},
        {dir.file("fifo"), "not a regular file"},
    };
    for (const auto& [folder, why] : cases) {
        DataFolderLock lock;
        std::string message;
        EXPECT_EQ(lock.acquire(folder, message), Outcome::Unavailable) << folder;
        EXPECT_EQ(message, "cannot lock the data folder " + folder + ": " + folder +
                               "/berry-run.lock: " + why);
    }
}
