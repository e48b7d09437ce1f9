#include "hosts/desktop/DesktopHost.h"

int main(int argc, char** argv) {
    std::vector<std::string> roots{BERRY_ASSET_DIR};
#ifdef BERRY_STAGED_ASSET_DIR
    roots.push_back(BERRY_STAGED_ASSET_DIR);
#endif
    return desktop::DesktopHost::run(argc, argv, roots);
}
