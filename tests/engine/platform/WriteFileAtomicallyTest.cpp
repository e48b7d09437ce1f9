/*
 * Tests writeFileAtomically against the kinds of target a path can name: plain files, symbolic
 * links, folders, FIFOs and character devices. Files are replaced whole and links are followed,
 * while FIFOs and devices are written into and must stay what they were. Each test works in its
 * own TempDir and checks the returned bool, the error text and what stands at the path afterwards.
 */
#include "engine/platform/WriteFileAtomically.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing file fails the comparisons with
// written text.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool write(const std::string& path, const std::string& text, std::string& error) {
    return engine::writeFileAtomically(path, text.data(), text.size(), error);
}

TEST(WriteFileAtomicallyTest, ReplacesAFileAndFollowsLinksToTheFileTheyName) {
    testsupport::TempDir dir;
    const std::string file = dir.file("real/data.txt", "old");
    fs::create_symlink("real/data.txt", dir.file("relative"));
    // Two links deep: chain leads to relative, which leads to real/data.txt.
    fs::create_symlink(dir.file("relative"), dir.file("chain"));
    fs::create_symlink("real/new.txt", dir.file("dangling"));
    std::string error;
    for (const char* name : {"relative", "chain"}) {
        // The link's name is also the text written, so the second round must replace what the
        // first one left.
        ASSERT_TRUE(write(dir.file(name), name, error)) << error;
        // Renaming a new file over the link itself would leave a regular file here.
        EXPECT_TRUE(fs::is_symlink(dir.file(name)));
        EXPECT_EQ(slurp(file), name);
    }
    ASSERT_TRUE(write(dir.file("dangling"), "made", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling")));
    EXPECT_EQ(slurp(dir.file("real/new.txt")), "made");
    EXPECT_FALSE(fs::exists(dir.file("real/data.txt.part")));

    // A link to itself never resolves, so the write must fail with the system's own error text.
    fs::create_symlink("loop", dir.file("loop"));
    EXPECT_FALSE(write(dir.file("loop"), "x", error));
    EXPECT_NE(error.find("Too many levels of symbolic links"), std::string::npos) << error;
    fs::create_directory(dir.file("folder"));
    EXPECT_FALSE(write(dir.file("folder"), "x", error));
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
}

TEST(WriteFileAtomicallyTest, WritesIntoAFifoAndFailsAtOnceWhenNothingReadsIt) {
    testsupport::TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(write(fifo, "lost", error));
    EXPECT_EQ(error, fifo + ": nothing reads it");

    // Without O_NONBLOCK this open would wait for a writer, and the one writer is this same
    // thread, further down.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(write(fifo, "through", error)) << error;
    char got[16] = {};
    // The 7 bytes wait in the pipe until read here; the zeroed buffer ends the string.
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_STREQ(got, "through");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// Private nodes with the numbers of the null and full devices: the system's are never used.
TEST(WriteFileAtomicallyTest, WritesIntoADeviceAndReportsAFailedWrite) {
    testsupport::TempDir dir;
    const std::string null = dir.file("null");
    const std::string full = dir.file("full");
    if (::mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "mknod needs root: " << std::strerror(errno);
    }
    std::string error;
    EXPECT_TRUE(write(null, "gone", error)) << error;
    EXPECT_FALSE(write(full, "no room", error));
    EXPECT_EQ(error, full + ": No space left on device");
    // Still device nodes, with no .part file beside them: the write went into the node, also when
    // it failed.
    for (const std::string& node : {null, full}) {
        EXPECT_TRUE(fs::is_character_file(node)) << node;
        EXPECT_FALSE(fs::exists(node + ".part"));
    }
}

} // namespace
