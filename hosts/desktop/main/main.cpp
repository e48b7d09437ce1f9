/*
 * Gathers the possible asset folders from the program's own folder and build-time paths, then lets
 * the host run with them.
 */
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/InstallLayout.h"

int main(int argc, char** argv) {
    using desktop::InstallLayout;
    const std::vector<std::string> roots = InstallLayout::assetRoots(
        InstallLayout::programFolder(), BERRY_BUILD_PROGRAM_DIR,
        {BERRY_ASSET_DIR, BERRY_STAGED_ASSET_DIR}, BERRY_INSTALLED_ASSETS);
    return desktop::DesktopHost::run(argc, argv, roots);
}
