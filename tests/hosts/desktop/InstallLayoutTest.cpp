/*
 * Checks which folders a desktop program searches for its assets. When it runs from the build
 * folder it gets the source roots it was given; from elsewhere it gets one path, resolved relative
 * to its own folder. The folders and the link to one of them are really created in a temporary
 * directory, since telling whether two paths are the same folder depends on the file system.
 */
#include "hosts/desktop/InstallLayout.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using desktop::InstallLayout;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kBuildRoots{"/src/assets", "/build/staged"};

TEST(InstallLayout, AnInstalledProgramLooksBesideItselfAndOnlyTheBuiltOneInTheSources) {
    testsupport::TempDir dir;
    const std::string build = dir.path() + "/build/hosts/desktop";
    const std::string bin = dir.path() + "/opt/game/bin";
    fs::create_directories(build);
    fs::create_directories(bin);
    fs::create_directory_symlink(build, dir.path() + "/link");

    using Roots = std::vector<std::string>;
    // The ".." is resolved in the result, and the share folder need not exist: it is never created
    // here.
    EXPECT_EQ(InstallLayout::assetRoots(bin, build, kBuildRoots, "../share/berry-run"),
              Roots{dir.path() + "/opt/game/share/berry-run"});
    EXPECT_EQ(InstallLayout::assetRoots(build, build, kBuildRoots, "../share/berry-run"),
              kBuildRoots);
    // The same folder by another name is still the build folder.
    EXPECT_EQ(InstallLayout::assetRoots(dir.path() + "/link", build, kBuildRoots, "../x"),
              kBuildRoots);
    // A build folder that is gone leaves the program to its installed files.
    EXPECT_EQ(InstallLayout::assetRoots(bin, dir.path() + "/gone", kBuildRoots, "../x"),
              Roots{dir.path() + "/opt/game/x"});
    // An empty program folder yields no roots.
    EXPECT_EQ(InstallLayout::assetRoots("", build, kBuildRoots, "../x"), Roots{});
}

TEST(InstallLayout, TheProgramFolderIsThisTestsOwn) {
    EXPECT_EQ(InstallLayout::programFolder(), fs::path(BERRY_BINARY_DIR) / "tests");
}

} // namespace
