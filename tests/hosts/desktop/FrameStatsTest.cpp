/*
 * Logs frames with hand-picked times and compares the CSV text exactly, first while the log is
 * still open and again after closing, then tries a path that cannot be opened.
 */
#include "hosts/desktop/FrameStats.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Each line is in the file as its frame passes, so a long run keeps none of them in memory.
TEST(FrameStatsTest, TheLogIsACsvLineForEveryFrameWithItsIntervalWrittenAsItPasses) {
    testsupport::TempDir dir;
    desktop::FrameStats stats;
    std::string error;
    ASSERT_TRUE(stats.open(dir.file("stats.csv"), error)) << error;
    stats.record(0.5, 1, 0, true);
    stats.record(0.5166, 1, 0, false);
    EXPECT_EQ(testsupport::readFile(dir.file("stats.csv")),
              "frame,time_ms,interval_ms,steps,dropped,presented\n"
              "0,500.000,0.000,1,0,1\n"
              "1,516.600,16.600,1,0,0\n");
    // An interval is the time since the previous record: 0.6 s less 0.5166 s gives 83.400 ms. The
    // first frame has no predecessor and gets 0.000.
    stats.record(0.6, 4, 2, true);
    ASSERT_TRUE(stats.close());
    EXPECT_EQ(testsupport::readFile(dir.file("stats.csv")),
              "frame,time_ms,interval_ms,steps,dropped,presented\n"
              "0,500.000,0.000,1,0,1\n"
              "1,516.600,16.600,1,0,0\n"
              "2,600.000,83.400,4,2,1\n");
    // The folder was never created, and open reports that instead of making it.
    EXPECT_FALSE(stats.open(dir.file("missing/stats.csv"), error));
    EXPECT_EQ(error, "--frame-stats: cannot write \"" + dir.file("missing/stats.csv") +
                         "\": No such file or directory");
}

} // namespace
