/*
 * Tests how readFile and readFileHead answer for a path: the bytes of a regular file, a refusal,
 * or word that nothing is there. Each test builds its paths in a TempDir of its own and judges the
 * returned FileRead by status, bytes and the wording of why.
 */
#include "engine/platform/ReadFile.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::FileRead;
using testsupport::Hostile;

TEST(ReadFileTest, ReadsARegularFileOrALinkToOneUpToItsCap) {
    testsupport::TempDir dir;
    const std::string file = dir.file("a.txt", "hello");
    std::filesystem::create_symlink(file, dir.file("link"));
    for (const std::string& path : {file, dir.file("link")}) {
        // "hello" is 5 bytes and the cap is 5, so a file exactly at its cap must still be read.
        const FileRead read = engine::readFile(path, 5);
        ASSERT_TRUE(read) << path << ": " << read.why;
        EXPECT_EQ(read.bytes, "hello");
    }
    const FileRead over = engine::readFile(file, 4);
    EXPECT_EQ(over.status, FileRead::Status::Refused);
    EXPECT_EQ(over.why, "5 bytes, larger than the 4 bytes such a file may hold");
    EXPECT_EQ(engine::readFileHead(file, 2).bytes, "he"); // a head is cut, not refused
    EXPECT_EQ(engine::readFile(dir.file("none"), 5).status, FileRead::Status::Missing);
    // a.txt is a file, so the system reports "not a directory" here, not "no such file"; both must
    // come back as Missing.
    EXPECT_EQ(engine::readFile(dir.file("a.txt/under"), 5).status, FileRead::Status::Missing);
}

// Each is refused at once, before a byte is read: a FIFO without a writer would block a
// plain read, and /dev/zero never ends.
TEST(ReadFileTest, RefusesWhatIsNoRegularFileWithoutBlocking) {
    testsupport::TempDir dir;
    for (Hostile kind : testsupport::kHostileKinds) {
        const std::string path = dir.file("it");
        testsupport::makeHostile(path, kind);
        for (const FileRead& read :
             {engine::readFile(path, 1 << 20), engine::readFileHead(path, 1 << 20)}) {
            // Only an oversized file may be read with success, and then with exactly 1 MiB of
            // bytes.
            if (kind == Hostile::Oversized && read) {
                EXPECT_EQ(read.bytes.size(), std::size_t{1} << 20); // the head
                continue;
            }
            EXPECT_EQ(read.status, FileRead::Status::Refused) << testsupport::hostileName(kind);
            EXPECT_NE(read.why.find(testsupport::hostileWhy(kind)), std::string::npos) << read.why;
        }
    }
}

} // namespace
