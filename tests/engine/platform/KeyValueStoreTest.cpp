/*
 * Checks that the key-value store keeps its values on disk through ordinary writes, damaged files,
 * failed writes and sudden kills. The store is a process-wide singleton that follows the writable
 * directory of FileUtils, so the fixture points that at a fresh temporary folder for each test.
 * Tests write through the setters, tamper with prefs.json or its .bak copy directly, call reload()
 * so that values come from disk again, and read back through the getters or the raw files. The
 * last test forks children that write until killed and report finished steps through a pipe.
 */
#include "engine/platform/KeyValueStore.h"

#include "engine/platform/FileUtils.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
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
    void SetUp() override { FileUtils::instance().setWritablePath(dir_.path()); }
    // The singleton outlives the fixture, so it is turned away from this folder before dir_ is
    // destroyed.
    void TearDown() override { FileUtils::instance().setWritablePath(""); }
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
    // The second argument is returned only because the key is absent; without it the default is
    // false, 0 or an empty string.
    EXPECT_EQ(store().getIntegerForKey("reccord_level", 7), 7);
    EXPECT_EQ(store().getStringForKey("level_star", "|"), "|");
}

TEST_F(KeyValueStoreTest, ValuesSurviveAReloadAsOneFlatObjectOfTypedValues) {
    store().setBoolForKey("init_data", true);
    store().setIntegerForKey("reccord_level", 3);
    store().setIntegerForKey("game_count", -12);
    store().setStringForKey("level_star", "1|0|0|0|0|0|0|0|0|0|");
    // The explicit length of 14 bytes carries the text past its zero byte; the accented letter
    // takes two of them in UTF-8. The quotes in the key have to be escaped in the file.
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
    // Five keys were set above, so nothing else, such as a version or a wrapper object, is stored
    // beside them.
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

    // Text gives its leading digits as a number, so "12abc" reads as 12.
    EXPECT_EQ(store().getIntegerForKey("text"), 12);
    EXPECT_TRUE(store().getBoolForKey("text"));
    EXPECT_FALSE(store().getBoolForKey("empty"));
    // A bool reads as 1 in number form and as "true" in text form.
    EXPECT_EQ(store().getIntegerForKey("flag"), 1);
    EXPECT_EQ(store().getStringForKey("flag"), "true");
    EXPECT_FALSE(store().getBoolForKey("zero"));
    EXPECT_EQ(store().getStringForKey("number"), "5");
}

TEST_F(KeyValueStoreTest, KeepsThePreviousGoodCopyAsTheBackup) {
    store().setIntegerForKey("reccord_level", 2);
    // The first write has no earlier file to save. This second one turns the file holding 2 into
    // the backup before the file holding 3 takes its place.
    store().setIntegerForKey("reccord_level", 3);
    rapidjson::Document backup;
    backup.Parse(readFile(backupPath()).c_str());
    ASSERT_TRUE(backup.IsObject());
    EXPECT_EQ(backup["reccord_level"].GetInt(), 2);
    // The temporary file must be gone once a write has succeeded.
    EXPECT_FALSE(std::filesystem::exists(prefsPath() + ".tmp"));
}

// A batch's sets reach the file together at its end, in one write: no backup of a first
// write is left, and nothing is written before the outermost batch ends.
TEST_F(KeyValueStoreTest, ABatchWritesItsSetsOnceWhenItEnds) {
    {
        KeyValueStore::Batch batch(store());
        store().setStringForKey("level_star", "0,0,0");
        {
            // Ending this inner batch writes nothing, as the outer one is still open; the missing
            // file is checked right after it.
            KeyValueStore::Batch inner(store());
            store().setBoolForKey("init_data", true);
        }
        EXPECT_FALSE(std::filesystem::exists(prefsPath()));
        // Reads see a batched value at once, before it is on disk.
        EXPECT_TRUE(store().getBoolForKey("init_data"));
    }
    // A second write would have turned the first file into a backup, so its absence shows that
    // there was only one write.
    EXPECT_FALSE(std::filesystem::exists(backupPath()));
    store().reload();
    EXPECT_EQ(store().getStringForKey("level_star"), "0,0,0");
    EXPECT_TRUE(store().getBoolForKey("init_data"));
    store().setIntegerForKey("reccord_level", 2); // and sets write at once again
    EXPECT_TRUE(std::filesystem::exists(backupPath()));
}

// A store linked into another folder (a synced one) is written there and stays linked; a
// link to a device is replaced like a damaged file, never written through.
TEST_F(KeyValueStoreTest, ALinkedStoreIsWrittenWhereItLeadsAndStaysALink) {
    const std::string target = dir_.file("synced/prefs.json", "{\"level\":2}");
    std::filesystem::create_symlink(target, prefsPath());
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("level"), 2);
    store().setIntegerForKey("level", 3);
    // Replacing prefs.json by name would have put a regular file where the link was, and the
    // synced copy would have stopped changing.
    EXPECT_TRUE(std::filesystem::is_symlink(prefsPath()));
    EXPECT_NE(readFile(target).find("\"level\":3"), std::string::npos) << readFile(target);
    // The backup is made beside the link's target, not beside the link.
    EXPECT_NE(readFile(target + ".bak").find("\"level\":2"), std::string::npos);

    std::filesystem::remove(prefsPath());
    // Reading /dev/zero to its end would not finish, so reload() has to come back without trying
    // that.
    std::filesystem::create_symlink("/dev/zero", prefsPath());
    store().reload();
    store().setIntegerForKey("level", 4);
    EXPECT_FALSE(std::filesystem::is_symlink(prefsPath()));
    EXPECT_NE(readFile(prefsPath()).find("\"level\":4"), std::string::npos);
}

TEST_F(KeyValueStoreTest, DamagedFileIsReportedAndTheBackupUsedAndKept) {
    // Each text fails in its own way: nothing at all, an object cut short, bytes after a zero
    // byte, an array where an object is needed, no JSON, and two objects in a row. The explicit
    // length on the third matters, since a C string would end at the zero byte and leave a valid
    // object.
    const std::string damages[] = {"", "{\"reccord_level\":3",
                                   std::string("{\"reccord_level\":3}\0garbage", 26), "[1,2]",
                                   "not json", "{\"a\":1} {\"b\":2}",
                                   // rapidjson's full-precision read of this one reads out
                                   // of its table of powers
                                   "{\"eg\":-0.00000002491554335512009841e-324}"};
    for (const std::string& damage : damages) {
        SCOPED_TRACE(damage);
        // These two writes give each round the same start, a file with 3 and a backup with 2,
        // whatever the round before left.
        store().setIntegerForKey("reccord_level", 2);
        store().setIntegerForKey("reccord_level", 3);
        std::string goodBackup = readFile(backupPath());
        std::ofstream(prefsPath(), std::ios::binary | std::ios::trunc) << damage;

        LogCapture log;
        store().reload();
        // The value 2 can only come from the backup, as the file held 3 before it was damaged.
        EXPECT_EQ(store().getIntegerForKey("reccord_level"), 2);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(prefsPath()), std::string::npos) << log.lines[0];

        // The next write replaces the damaged file and leaves the good backup alone.
        store().setBoolForKey("init_data", true);
        // Copying the current file to the backup as usual would have overwritten the only good
        // copy with the damaged one.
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
    // Unlike a damaged file, a missing one is not worth a log line: the backup's 4 is used
    // silently.
    EXPECT_EQ(store().getIntegerForKey("reccord_level"), 4);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(KeyValueStoreTest, DamagedFileAndDamagedBackupStartEmptyAndAreKeptAside) {
    std::ofstream(prefsPath()) << "{";
    std::ofstream(backupPath()) << "[";
    LogCapture log;
    // No reload() is needed, because the store has not read this folder yet and loads it on this
    // first access.
    EXPECT_EQ(store().getIntegerForKey("reccord_level", -1), -1);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(
        log.lines[1].find("backup " + backupPath() +
                          " is not valid JSON at line 1, column 2 (Invalid value); starting empty"),
        std::string::npos)
        << log.lines[1];

    // Two writes: the first would replace prefs.json, the second the backup.
    store().setIntegerForKey("reccord_level", 2);
    store().setIntegerForKey("reccord_level", 3);
    EXPECT_EQ(readFile(prefsPath() + ".damaged"), "{");
    EXPECT_EQ(readFile(backupPath() + ".damaged"), "[");
    // Looks for the log line that tells where a damaged file was kept, without relying on its
    // position.
    const auto names = [&log](const std::string& path) {
        return std::any_of(log.lines.begin(), log.lines.end(), [&path](const std::string& line) {
            return line.find(path + " is kept as " + path + ".damaged") != std::string::npos;
        });
    };
    EXPECT_TRUE(names(prefsPath()));
    EXPECT_TRUE(names(backupPath()));
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("reccord_level"), 3);
}

TEST_F(KeyValueStoreTest, DamagedFileIsKeptAsideEvenWhenTheBackupIsGood) {
    store().setIntegerForKey("reccord_level", 2);
    store().setIntegerForKey("reccord_level", 3);
    std::ofstream(prefsPath(), std::ios::trunc) << "{\"reccord_level\":";
    store().reload();
    store().setBoolForKey("init_data", true);
    // The unreadable text is set aside by the write, so it can still be recovered by hand although
    // the backup supplied the values.
    EXPECT_EQ(readFile(prefsPath() + ".damaged"), "{\"reccord_level\":");
    EXPECT_EQ(store().getIntegerForKey("reccord_level"), 2);
}

TEST_F(KeyValueStoreTest, AWriteThatFailsKeepsTheOldFilesAndTellsTheListener) {
    store().setIntegerForKey("reccord_level", 4);
    const std::string backup = readFile(backupPath());
    std::vector<std::string> reasons;
    // The listener refers to a local vector while the store outlives the test, so it is removed
    // again before the vector goes away.
    store().setWriteFailureListener(
        [&reasons](const std::string& reason) { reasons.push_back(reason); });
    // prefs.json turned into a folder: nothing can take its place.
    std::filesystem::remove(prefsPath());
    // A regular file cannot be renamed over a directory, so the write fails at its last step.
    std::filesystem::create_directory(prefsPath());
    store().reload();
    store().setIntegerForKey("reccord_level", 5);
    store().setWriteFailureListener(nullptr);

    // One failed write gives one report, with the system's text for EISDIR as the reason.
    EXPECT_EQ(reasons, std::vector<std::string>{"Is a directory"});
    EXPECT_TRUE(std::filesystem::is_directory(prefsPath()));
    EXPECT_EQ(readFile(backupPath()), backup);
    // The temporary file is cleaned up after the failure too, and the folder in the way is not
    // taken for a damaged store.
    EXPECT_FALSE(std::filesystem::exists(prefsPath() + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(prefsPath() + ".damaged"));
}

TEST_F(KeyValueStoreTest, NumbersOutsideTheIntRangeReadAsTheNearestIntAndDoublesInFull) {
    std::ofstream(prefsPath()) << R"({"big":1e10,"small":-99999999999,)"
                                  R"("d":0.30000000000000004,"e":2.2250738585072011e-308})";
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("big"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign would have a wider type.
    EXPECT_EQ(store().getIntegerForKey("small"), -2147483647 - 1);
    // All 17 digits are needed here, since fewer would read back as 0.3, a different double.
    EXPECT_EQ(store().getStringForKey("d"), "0.30000000000000004");
    // The digits differ from the input, but both texts name the same double and this is the
    // shorter one.
    EXPECT_EQ(store().getStringForKey("e"), "2.225073858507201e-308");
}

// rapidjson 1.1.0 reads 1e-324 as nan; kept, it made the next write an unreadable file.
TEST_F(KeyValueStoreTest, ANumberThatReadsAsNanIsIgnoredAndTheNextWriteStaysReadable) {
    std::ofstream(prefsPath()) << R"({"tiny":1e-324,"level":3})";
    store().reload();
    // Capturing starts after reload(), so the one line counted below was logged by the read of the
    // key.
    LogCapture log;
    EXPECT_EQ(store().getStringForKey("tiny", "absent"), "absent");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("key tiny holds a number that cannot be read"), std::string::npos);
    store().setIntegerForKey("sound", 1);
    store().reload();
    // Only the unreadable number is lost; its neighbour survives the write that followed.
    EXPECT_EQ(store().getIntegerForKey("level"), 3);
    EXPECT_EQ(store().getIntegerForKey("sound"), 1);
    rapidjson::Document written;
    written.Parse(readFile(prefsPath()).c_str());
    EXPECT_FALSE(written.HasParseError()) << readFile(prefsPath());
}

TEST_F(KeyValueStoreTest, FollowsAChangeOfWritableDirectory) {
    TempDir other;
    store().setIntegerForKey("reccord_level", 6);
    FileUtils::instance().setWritablePath(other.path());
    // The new folder has no file, so the value from the old one must not show through.
    EXPECT_EQ(store().getIntegerForKey("reccord_level"), 0);
    store().setIntegerForKey("reccord_level", 2);
    EXPECT_TRUE(std::filesystem::exists(other.file("prefs.json")));
    FileUtils::instance().setWritablePath(dir_.path());
    // Going back finds the 6 again, so the write to the other folder did not touch this one.
    EXPECT_EQ(store().getIntegerForKey("reccord_level"), 6);
}

TEST_F(KeyValueStoreTest, RelativeWritableDirectoryKeepsValuesWhateverTheAssetRoots) {
    TempDir assets;
    const std::filesystem::path home = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is changed only while the relative
    // path is set and first used.
    std::filesystem::current_path(dir_.path());
    FileUtils& files = FileUtils::instance();
    // These roots point elsewhere: a store that looked up its relative path as an asset would
    // search there and miss its own file.
    files.setAssetRoots({assets.path()});
    files.setWritablePath("saves");
    store().setIntegerForKey("reccord_level", 7);
    store().setIntegerForKey("reccord_level", 8);
    std::filesystem::current_path(home); // the folder was fixed when it was set
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("reccord_level"), 8);
    EXPECT_EQ(files.writableDirectory(), dir_.path() + "/saves/");
    files.setAssetRoots({});
    rapidjson::Document backup;
    backup.Parse(readFile(dir_.file("saves/prefs.json.bak")).c_str());
    ASSERT_TRUE(backup.IsObject());
    // The backup holds 7, the value before the last write, so the earlier file was found and saved
    // under the relative folder as well.
    EXPECT_EQ(backup["reccord_level"].GetInt(), 7);
}

namespace {

// Steps reuse the slots in turn, so step 23 writes slot 3 again.
constexpr int kSlots = 20;

// Runs in a forked child until killed: each step writes one slot and then the counter, and
// only then reports the step through the pipe.
[[noreturn]] void writeForever(int reportFd) {
    KeyValueStore& store = KeyValueStore::instance();
    // The fork copied the parent's memory, so the child reads the file anew before it continues
    // from the stored counter.
    store.reload();
    for (int step = store.getIntegerForKey("count") + 1;; ++step) {
        // The slot is written before the counter, so a kill between the two leaves a slot at most
        // one step ahead of the counter.
        store.setIntegerForKey("slot" + std::to_string(step % kSlots), step);
        store.setIntegerForKey("count", step);
        // A step is reported only after both setters have returned, so each number in the pipe
        // stands for writes that must survive.
        if (::write(reportFd, &step, sizeof step) != sizeof step) {
            ::_exit(2);
        }
    }
}

// Last step the child reported, or `previous` when it reported none.
int lastReported(int readFd, int previous) {
    int step = 0;
    int last = previous;
    // Ends at end of file, which needs every write end closed: the parent closes its own and the
    // child must be dead, or this would block.
    while (::read(readFd, &step, sizeof step) == static_cast<ssize_t>(sizeof step)) {
        last = step;
    }
    return last;
}

} // namespace

TEST_F(KeyValueStoreTest, KillingAWriterAtAnyMomentLosesNoReturnedWrite) {
    // The fixed seed repeats the same pauses in each run, though the exact point of the kill still
    // depends on scheduling.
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
            // Does not return, so the child cannot fall through into the parent's checks.
            writeForever(fds[1]);
        }
        ::close(fds[1]);
        // One step first, so every round moves on; then a kill at a random later moment.
        int firstStep = 0;
        ASSERT_EQ(::read(fds[0], &firstStep, sizeof firstStep),
                  static_cast<ssize_t>(sizeof firstStep));
        // The child resumes at the stored counter plus one, so a first step no higher than the
        // last confirmed one would mean a lost write.
        ASSERT_GT(firstStep, confirmed);
        confirmed = firstStep;
        ::usleep(static_cast<useconds_t>(pauseMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Counts only children ended by a signal; one that left by itself after a failed report
        // would bring the total below 40.
        killedMidRun += WIFSIGNALED(status) ? 1 : 0;
        // Steps reported between the first read and the kill are still in the pipe and are drained
        // here.
        int reported = lastReported(fds[0], confirmed);
        ::close(fds[0]);
        ASSERT_GE(reported, confirmed);
        confirmed = reported;

        // The parent's copy in memory predates the child's writes, so the file has to be read
        // again.
        store().reload();
        int count = store().getIntegerForKey("count");
        // The counter may be ahead of the last report, if the kill came after the counter was
        // written but before the report was sent.
        ASSERT_GE(count, confirmed) << "round " << round;
        for (int slot = 0; slot < kSlots; ++slot) {
            // The newest confirmed step that wrote this slot, if any.
            int expected = confirmed - ((confirmed - slot) % kSlots + kSlots) % kSlots;
            int value = store().getIntegerForKey("slot" + std::to_string(slot));
            // Steps start at 1, so zero or less means no confirmed step has written this slot yet.
            if (expected > 0) {
                EXPECT_GE(value, expected) << "round " << round << " slot " << slot;
            }
            // One above the counter is allowed for a kill that fell between the slot's write and
            // the counter's.
            EXPECT_LE(value, count + 1) << "round " << round << " slot " << slot;
        }
    }
    EXPECT_EQ(killedMidRun, 40);
}
