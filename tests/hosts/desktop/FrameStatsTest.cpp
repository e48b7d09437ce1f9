#include "hosts/desktop/FrameStats.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStatsTest, TheLogIsACsvLineForEveryFrameWithItsInterval) {
    testsupport::TempDir dir;
    desktop::FrameStats stats;
    stats.record(0.5, 1, 0, true);
    stats.record(0.5166, 1, 0, false);
    stats.record(0.6, 4, 2, true);
    std::string error;
    ASSERT_TRUE(stats.writeCsv(dir.file("stats.csv"), error)) << error;
    EXPECT_EQ(testsupport::readFile(dir.file("stats.csv")),
              "frame,time_ms,interval_ms,steps,dropped,presented\n"
              "0,500.000,0.000,1,0,1\n"
              "1,516.600,16.600,1,0,0\n"
              "2,600.000,83.400,4,2,1\n");
    EXPECT_FALSE(stats.writeCsv(dir.file("missing/stats.csv"), error));
    EXPECT_FALSE(error.empty());
}

} // namespace
