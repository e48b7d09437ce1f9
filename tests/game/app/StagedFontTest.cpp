#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The font is copied into the build rather than committed: the name the game loads must
// resolve through the staged root to a real TrueType file.
TEST(StagedFontTest, TheTextFontIsStagedAsTrueTypeUnderItsGameName) {
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::vector<std::string> roots = files.assetRoots();
    const std::vector<std::string> searchPaths = files.searchPaths();
    files.setAssetRoots({std::string(BERRY_SOURCE_DIR) + "/assets", BERRY_STAGED_ASSET_DIR});
    files.setSearchPaths({"res"});

    const engine::FileRead read =
        files.getStringFromFile("res/Avengeance Mightiest Avenger.ttf", std::size_t{64} << 20);
    const std::vector<unsigned char> font(read.bytes.begin(), read.bytes.end());
    files.setAssetRoots(roots);
    files.setSearchPaths(searchPaths);

    ASSERT_TRUE(read);
    ASSERT_GT(font.size(), 12u);
    const std::vector<unsigned char> trueTypeTag{0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(std::vector<unsigned char>(font.begin(), font.begin() + 4), trueTypeTag);
}

} // namespace
