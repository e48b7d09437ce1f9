#pragma once

#include <string>
#include <vector>

namespace desktop {

// Where berry-run finds the game's files. An installed copy keeps them in
// <prefix>/share/berry-run beside <prefix>/bin, so the whole tree can move; the program in
// the folder it was built in uses the source tree's assets and the build's staged files.
class InstallLayout {
public:
    // The folder of the running program ("" when the system cannot tell).
    static std::string programFolder();

    // The asset roots for a program in programFolder: buildRoots when that is buildFolder,
    // else programFolder/assetsFromProgram; none when programFolder is "".
    static std::vector<std::string> assetRoots(const std::string& programFolder,
                                               const std::string& buildFolder,
                                               const std::vector<std::string>& buildRoots,
                                               const std::string& assetsFromProgram);
};

} // namespace desktop
