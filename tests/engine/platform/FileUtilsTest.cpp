/*
 * Exercises the FileUtils singleton on real files in temporary folders: name lookup, whole-file
 * reads, and the choice and creation of the writable directory. Each test fills a TempDir, points
 * the shared instance at it through its setters and compares what the getters return. Because that
 * instance outlives a test, the fixture clears its settings afterwards, and changes to environment
 * variables are undone by a scoped helper.
 */
#include "engine/platform/FileUtils.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

using engine::FileUtils;
using testsupport::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The instance is shared by the whole process, so roots or paths left set here would leak
        // into the lookups of later tests.
        files().setAssetRoots({});
        files().setSearchPaths({});
        files().setWritablePath("");
    }
    static FileUtils& files() { return FileUtils::instance(); }
};

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // The text is copied because a later setenv() or unsetenv() may invalidate the pointer
            // getenv() returned.
            old_ = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST_F(FileUtilsTest, LooksUpSearchPathsThenTheNameUnderEachRootInTurn) {
    TempDir first, second;
    first.file("res/map/level1.tmx", "a");
    second.file("res/map/level1.tmx", "b");
    first.file("res/star.png", "a");
    first.file("res/both.txt", "under res");
    first.file("both.txt", "as it stands");
    first.file("plain.txt", "a");
    second.file("res/plain.txt", "b");
    second.file("res/only_second.txt", "b");
    std::filesystem::create_directories(first.path() + "/res/folder");
    // The second root has a trailing separator and the first has none; the expected paths below
    // hold a single separator either way.
    files().setAssetRoots({first.path(), second.path() + "/"});
    files().setSearchPaths({"res"});

    struct Case {
        std::string name;
        std::string expected;
    };
    // For res/star.png the search path leads to res/res/star.png, which does not exist, so the
    // name directly under the root matches. A folder, an empty name and an absolute path to
    // nothing give an empty result.
    const Case cases[] = {
        {"map/level1.tmx", first.path() + "/res/map/level1.tmx"},
        {"res/star.png", first.path() + "/res/star.png"},
        {"both.txt", first.path() + "/res/both.txt"},
        // The first root wins even by the name as it stands.
        {"plain.txt", first.path() + "/plain.txt"},
        {"only_second.txt", second.path() + "/res/only_second.txt"},
        {"missing.png", ""},
        {"folder", ""},
        {"", ""},
        {first.path() + "/both.txt", first.path() + "/both.txt"},
        {first.path() + "/nothing.txt", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files().fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(files().isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByte) {
    TempDir root;
    // The length is given because of the zero byte: a, zero, b, carriage return, line feed and
    // 0xff make 6, where a plain literal would stop after the a.
    const std::string bytes("a\0b\r\n\xff", 6);
    root.file("res/data.bin", bytes);
    root.file("res/empty.txt", "");
    files().setAssetRoots({root.path()});
    files().setSearchPaths({"res"});

    const std::size_t cap = 1024;
    EXPECT_EQ(files().getStringFromFile("data.bin", cap).bytes, bytes);
    // An empty file counts as a successful read, which sets it apart from a missing one.
    EXPECT_TRUE(files().getStringFromFile("empty.txt", cap));
    EXPECT_EQ(files().getStringFromFile("empty.txt", cap).bytes, "");
    EXPECT_EQ(files().getStringFromFile("none.txt", cap).status, engine::FileRead::Status::Missing);
}

TEST_F(FileUtilsTest, WritableDirectoryEndsWithASeparatorAndIsCreated) {
    TempDir dir;
    files().setWritablePath(dir.path() + "/a/b");
    EXPECT_EQ(files().getWritablePath(), dir.path() + "/a/b/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/a/b"));
}

TEST_F(FileUtilsTest, DefaultWritableDirectoryFollowsXdgDataHome) {
    TempDir home;
    ScopedEnv homeEnv("HOME", home.path().c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", (home.path() + "/data").c_str());
        EXPECT_EQ(files().getWritablePath(), home.path() + "/data/berry-run/");
    }
    // Unset or relative: the XDG fallback under the home folder.
    for (const char* xdg : {static_cast<const char*>(nullptr), "relative/data"}) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
        EXPECT_EQ(files().getWritablePath(), home.path() + "/.local/share/berry-run/");
    }
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "/.local/share/berry-run"));

    files().setWritablePath(home.path() + "/custom");
    // An empty path drops the custom folder and brings the default back.
    files().setWritablePath("");
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(files().getWritablePath(), home.path() + "/.local/share/berry-run/");
}

TEST_F(FileUtilsTest, WritableDirectoryThatCannotBeCreatedIsLogged) {
    TempDir dir;
    // No directory can be made below a regular file, so creating the path has to fail.
    std::string blocker = dir.file("blocker", "a file, not a folder");
    testsupport::LogCapture log;
    files().setWritablePath(blocker + "/data");
    files().getWritablePath();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(blocker + "/data/"), std::string::npos) << log.lines[0];
}
