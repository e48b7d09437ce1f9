/*
 * Finds the running program's folder through /proc and derives from it where assets are looked
 * for; an unknown folder passes on as an empty string and ends as an empty list.
 */
#include "hosts/desktop/InstallLayout.h"

#include <filesystem>
#include <system_error>

namespace desktop {

namespace fs = std::filesystem;

std::string InstallLayout::programFolder() {
    std::error_code error;
    // The link's target is the program itself, even when it was started through a symlink.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::vector<std::string> InstallLayout::assetRoots(const std::string& programFolder,
                                                   const std::string& buildFolder,
                                                   const std::vector<std::string>& buildRoots,
                                                   const std::string& assetsFromProgram) {
    if (programFolder.empty()) {
        return {};
    }
    std::error_code error;
    // With an error code, a build folder that does not exist compares as different instead of
    // throwing, so the path below is used.
    if (!buildFolder.empty() && fs::equivalent(programFolder, buildFolder, error)) {
        return buildRoots;
    }
    return {(fs::path(programFolder) / assetsFromProgram).lexically_normal().string()};
}

} // namespace desktop
