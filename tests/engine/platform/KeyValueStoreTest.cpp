#include "engine/platform/KeyValueStore.h"

#include "engine/platform/FileUtils.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using engine::FileUtils;
using engine::KeyValueStore;
using testsupport::LogCapture;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().setWritablePath(dir_.path());
        store().reload();
    }
    void TearDown() override {
        FileUtils::instance().setWritablePath("");
        store().reload();
    }
    static KeyValueStore& store() { return KeyValueStore::instance(); }
    std::string prefsPath() const { return dir_.path() + "/prefs.json"; }
    std::string backupPath() const { return dir_.path() + "/prefs.json.bak"; }

    TempDir dir_;
};

} // namespace

TEST_F(KeyValueStoreTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_FALSE(store().getBoolForKey("init_data"));
    EXPECT_EQ(store().getIntegerForKey("reccord_level"), 0);
    EXPECT_EQ(store().getStringForKey("level_star"), "");
    EXPECT_TRUE(store().getBoolForKey("init_data", true));
    EXPECT_EQ(store().getIntegerForKey("reccord_level", 7), 7);
    EXPECT_EQ(store().getStringForKey("level_star", "|"), "|");
}

TEST_F(KeyValueStoreTest, ValuesSurviveAReloadAsOneFlatObjectOfTypedValues) {
    store().setBoolForKey("init_data", true);
    store().setIntegerForKey("reccord_level", 3);
    store().setIntegerForKey("game_count", -12);
    store().setStringForKey("level_star", "1|0|0|0|0|0|0|0|0|0|");
    store().setStringForKey("odd \"text\"", std::string("tab\t nul\0 é \xff", 14));
    store().reload();

    EXPECT_TRUE(store().getBoolForKey("init_data"));
    EXPECT_EQ(store().getIntegerForKey("reccord_level"), 3);
    EXPECT_EQ(store().getIntegerForKey("game_count"), -12);
    EXPECT_EQ(store().getStringForKey("level_star"), "1|0|0|0|0|0|0|0|0|0|");
    EXPECT_EQ(store().getStringForKey("odd \"text\""), std::string("tab\t nul\0 é \xff", 14));

    rapidjson::Document file;
    file.Parse(readFile(prefsPath()).c_str());
    ASSERT_TRUE(file.IsObject());
    EXPECT_EQ(file.MemberCount(), 5u);
    EXPECT_TRUE(file["init_data"].IsBool());
    EXPECT_TRUE(file["reccord_level"].IsInt());
    EXPECT_TRUE(file["level_star"].IsString());
}

TEST_F(KeyValueStoreTest, ReadsAValueStoredAsAnotherTypeThroughItsConversion) {
    store().setStringForKey("text", "12abc");
    store().setStringForKey("empty", "");
    store().setBoolForKey("flag", true);
    store().setIntegerForKey("zero", 0);
    store().setIntegerForKey("number", 5);
    store().reload();

    EXPECT_EQ(store().getIntegerForKey("text"), 12);
    EXPECT_TRUE(store().getBoolForKey("text"));
    EXPECT_FALSE(store().getBoolForKey("empty"));
    EXPECT_EQ(store().getIntegerForKey("flag"), 1);
    EXPECT_EQ(store().getStringForKey("flag"), "true");
    EXPECT_FALSE(store().getBoolForKey("zero"));
    EXPECT_EQ(store().getStringForKey("number"), "5");
}

TEST_F(KeyValueStoreTest, KeepsThePreviousGoodCopyAsTheBackup) {
    store().setIntegerForKey("reccord_level", 2);
    store().setIntegerForKey("reccord_level", 3);
    rapidjson::Document backup;
    backup.Parse(readFile(backupPath()).c_str());
    ASSERT_TRUE(backup.IsObject());
    EXPECT_EQ(backup["reccord_level"].GetInt(), 2);
    EXPECT_FALSE(std::filesystem::exists(prefsPath() + ".tmp"));
}

TEST_F(KeyValueStoreTest, DamagedFileIsReportedAndTheBackupUsedAndKept) {
    const std::string damages[] = {"",
                                   "{\"reccord_level\":3",
                                   std::string("{\"reccord_level\":3}\0garbage", 26),
                                   "[1,2]",
                                   "not json",
                                   "{\"a\":1} {\"b\":2}"};
    for (const std::string& damage : damages) {
        SCOPED_TRACE(damage);
        store().setIntegerForKey("reccord_level", 2);
        store().setIntegerForKey("reccord_level", 3);
        std::string goodBackup = readFile(backupPath());
        std::ofstream(prefsPath(), std::ios::binary | std::ios::trunc) << damage;

        LogCapture log;
        store().reload();
        EXPECT_EQ(store().getIntegerForKey("reccord_level"), 2);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(prefsPath()), std::string::npos) << log.lines[0];

        // The next write replaces the damaged file and leaves the good backup alone.
        store().setBoolForKey("init_data", true);
        EXPECT_EQ(readFile(backupPath()), goodBackup);
        store().reload();
        EXPECT_EQ(store().getIntegerForKey("reccord_level"), 2);
        EXPECT_TRUE(store().getBoolForKey("init_data"));
    }
}

TEST_F(KeyValueStoreTest, MissingFileFallsBackToTheBackupQuietly) {
    store().setIntegerForKey("reccord_level", 4);
    store().setIntegerForKey("reccord_level", 5);
    std::filesystem::remove(prefsPath());
    LogCapture log;
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("reccord_level"), 4);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(KeyValueStoreTest, DamagedFileAndDamagedBackupStartEmpty) {
    std::ofstream(prefsPath()) << "{";
    std::ofstream(backupPath()) << "[";
    LogCapture log;
    EXPECT_EQ(store().getIntegerForKey("reccord_level", -1), -1);
    EXPECT_EQ(log.lines.size(), 2u);
}

namespace {

constexpr int kSlots = 20;

// Runs in a forked child until killed: each step writes one slot and then the counter, and
// only then reports the step through the pipe.
[[noreturn]] void writeForever(int reportFd) {
    KeyValueStore& store = KeyValueStore::instance();
    store.reload();
    for (int step = store.getIntegerForKey("count") + 1;; ++step) {
        store.setIntegerForKey("slot" + std::to_string(step % kSlots), step);
        store.setIntegerForKey("count", step);
        if (::write(reportFd, &step, sizeof step) != sizeof step) {
            ::_exit(2);
        }
    }
}

// Last step the child reported, or `previous` when it reported none.
int lastReported(int readFd, int previous) {
    int step = 0;
    int last = previous;
    while (::read(readFd, &step, sizeof step) == static_cast<ssize_t>(sizeof step)) {
        last = step;
    }
    return last;
}

} // namespace

TEST_F(KeyValueStoreTest, KillingAWriterAtAnyMomentLosesNoReturnedWrite) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> pauseMicros(0, 15000);
    int confirmed = 0;
    int killedMidRun = 0;
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeForever(fds[1]);
        }
        ::close(fds[1]);
        // One step first, so every round moves on; then a kill at a random later moment.
        int firstStep = 0;
        ASSERT_EQ(::read(fds[0], &firstStep, sizeof firstStep),
                  static_cast<ssize_t>(sizeof firstStep));
        ASSERT_GT(firstStep, confirmed);
        confirmed = firstStep;
        ::usleep(static_cast<useconds_t>(pauseMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        killedMidRun += WIFSIGNALED(status) ? 1 : 0;
        int reported = lastReported(fds[0], confirmed);
        ::close(fds[0]);
        ASSERT_GE(reported, confirmed);
        confirmed = reported;

        store().reload();
        int count = store().getIntegerForKey("count");
        ASSERT_GE(count, confirmed) << "round " << round;
        for (int slot = 0; slot < kSlots; ++slot) {
            // The newest confirmed step that wrote this slot, if any.
            int expected = confirmed - ((confirmed - slot) % kSlots + kSlots) % kSlots;
            int value = store().getIntegerForKey("slot" + std::to_string(slot));
            if (expected > 0) {
                EXPECT_GE(value, expected) << "round " << round << " slot " << slot;
            }
            EXPECT_LE(value, count + 1) << "round " << round << " slot " << slot;
        }
    }
    EXPECT_EQ(killedMidRun, 40);
}
