/*
 * Checks that DataUtil hands out one instance and that initData stores ten zeros, each closed by a
 * bar, using a temporary folder for the store.
 */
#include "game/app/DataUtil.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(DataUtilTest, OneInstanceWritesTheFirstRunStars) {
    char pattern[] = "/tmp/berry-app-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    engine::FileUtils::instance().setWritablePath(std::string(pattern) + "/");

    DataUtil* data = DataUtil::getInstance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(DataUtil::getInstance(), data);
    data->initData();
    EXPECT_EQ(engine::KeyValueStore::instance().getStringForKey("level_star"),
              "0|0|0|0|0|0|0|0|0|0|");

    std::filesystem::remove_all(pattern);
    // Reloaded once the folder is gone, so later tests do not find these values in memory.
    engine::KeyValueStore::instance().reload();
}

} // namespace
